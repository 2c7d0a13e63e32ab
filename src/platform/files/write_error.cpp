/*
 * Puts the error code of a file write into words: kNotRegularFile has its own text, other codes
 * get strerror's.
 */
#include <cctype>
#include <cstring>

#include "platform/files/file_write.h"

std::string write_error_text(int error)
{
    return error == kNotRegularFile ? "not a regular file" : std::strerror(error);
}

std::string write_error_phrase(int error)
{
    std::string phrase = write_error_text(error);
    if (!phrase.empty()) phrase[0] = char(std::tolower(static_cast<unsigned char>(phrase[0])));
    return phrase;
}
