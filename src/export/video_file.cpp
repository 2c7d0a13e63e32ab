/*
 * Encodes palette pictures and float sound and muxes them into one file through a descriptor the
 * caller owns. begin sets up encoders, streams and output and writes the header; add_frame and
 * add_sound then feed the two encoders, and end drains them and writes the trailer. Both go
 * through Streams::send, which hands finished packets to the muxer. Timestamps are plain counts,
 * of pictures and of samples, so the two stay in step without a clock.
 */
#include "export/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "export/offline_mix.h"
#include "rules/colour.h"
#include "rules/timing.h"

namespace {
std::string av_text(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

// write may take only part of the buffer, so it is repeated until all is out; the library gets the
// full size or a negative error code.
int write_fd(void* opaque, uint8_t* buf, int size)
{
    const int fd = *static_cast<int*>(opaque);
    for (int done = 0; done < size;) {
        const ssize_t n = write(fd, buf + done, size_t(size - done));
        if (n < 0) return AVERROR(errno);
        done += int(n);
    }
    return size;
}

int64_t seek_fd(void* opaque, int64_t offset, int whence)
{
    const int fd = *static_cast<int*>(opaque);
    // The library asks for the file's size through the same callback; the position is put back, as
    // the next write must go on from where it was.
    if (whence == AVSEEK_SIZE) {
        const off_t here = lseek(fd, 0, SEEK_CUR), size = lseek(fd, 0, SEEK_END);
        lseek(fd, here, SEEK_SET);
        return size;
    }
    // AVSEEK_FORCE is a flag of FFmpeg's that lseek does not know.
    return lseek(fd, offset, whence & ~AVSEEK_FORCE);
}
}  // namespace

// All that the libraries allocate for one video. The pointers start null and the free functions
// accept null, so a begin that fails half way can be cleaned up by the same destructor.
struct VideoFile::Streams {
    int fd = -1;
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    AVCodecContext *video = nullptr, *audio = nullptr;
    AVStream *video_stream = nullptr, *audio_stream = nullptr;
    AVFrame *picture = nullptr, *sound = nullptr;
    AVPacket* packet = nullptr;
    SwrContext* resample = nullptr;
    int width = 0, height = 0, scale = 1;
    int64_t frames = 0, sound_frames = 0;
    std::vector<float> waiting;  // sound not yet a whole encoder frame

    ~Streams()
    {
        swr_free(&resample);
        av_packet_free(&packet);
        av_frame_free(&picture);
        av_frame_free(&sound);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // Freeing the context does not free its buffer, and the library may have replaced the one
        // given in begin, so it is taken from the context.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
        avformat_free_context(format);
    }

    // Sends a frame (null: the end) and writes every packet it gave.
    std::string send(AVCodecContext* codec, AVStream* stream, AVFrame* frame)
    {
        int r = avcodec_send_frame(codec, frame);
        if (r < 0) return "cannot encode: " + av_text(r);
        // An encoder may hold frames back, so one frame in can give no packet or several. EAGAIN
        // means it wants more input, and EOF that it is empty after the null frame; neither is a
        // failure.
        while ((r = avcodec_receive_packet(codec, packet)) >= 0) {
            // The muxer may have chosen its own time base while writing the header: in one of
            // milliseconds, picture 100 at 26.82 ms each becomes 2682.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // The muxer takes over the packet's data and leaves the packet blank for the next
            // round; it also orders the packets of the two streams by time.
            r = av_interleaved_write_frame(format, packet);
            if (r < 0) return av_text(r);
        }
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF ? "" : "cannot encode: " + av_text(r);
    }
};

std::string VideoFile::begin(int fd, const std::string& path, int width, int height, int scale)
{
    av_log_set_level(AV_LOG_ERROR);  // the encoders' own reports are not the player's
    s_ = new Streams;
    s_->fd = fd;
    s_->width = width * scale;
    s_->height = height * scale;
    s_->scale = scale;
    if (avformat_alloc_output_context2(&s_->format, nullptr, nullptr, path.c_str()) < 0)
        return "FFmpeg's libraries know no kind of file by the name " + path;
    // The kind comes from the ending of the path. Whatever is not webm gets H.264 and AAC.
    const bool webm = std::strcmp(s_->format->oformat->name, "webm") == 0;
    const AVCodec* vc = avcodec_find_encoder(webm ? AV_CODEC_ID_VP9 : AV_CODEC_ID_H264);
    const AVCodec* ac = avcodec_find_encoder(webm ? AV_CODEC_ID_OPUS : AV_CODEC_ID_AAC);
    if (webm && ac && std::strcmp(ac->name, "opus") == 0)  // the native one is experimental
        ac = avcodec_find_encoder_by_name("libopus");
    if (!vc || !ac) return "FFmpeg's libraries here have no encoder for " + path;

    // The picture: one frame a period of the game's frame timer.
    s_->video = avcodec_alloc_context3(vc);
    s_->video->width = s_->width;
    s_->video->height = s_->height;
    s_->video->pix_fmt = AV_PIX_FMT_YUV420P;
    // One unit of time is one picture, so a picture's timestamp is simply its number; the frame
    // rate is the same fraction turned over.
    s_->video->time_base = {int(kGameFrameTicks * kTickPitTicks), int(kPitHz)};
    s_->video->framerate = {int(kPitHz), int(kGameFrameTicks * kTickPitTicks)};
    // At most 300 pictures between key frames, about 8 seconds.
    s_->video->gop_size = 300;
    if (webm) {
        av_opt_set(s_->video->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(s_->video->priv_data, "cpu-used", 8, 0);
        av_opt_set_int(s_->video->priv_data, "crf", 20, 0);
        av_opt_set_int(s_->video->priv_data, "row-mt", 1, 0);
        // For VP9 a bit rate of 0 makes crf a constant quality, without a ceiling on the rate.
        s_->video->bit_rate = 0;
    } else {
        av_opt_set(s_->video->priv_data, "preset", "veryfast", 0);
        av_opt_set(s_->video->priv_data, "crf", "18", 0);
    }
    s_->video->thread_count = 4;
    // The sound.
    s_->audio = avcodec_alloc_context3(ac);
    s_->audio->sample_rate = kMixRate;
    av_channel_layout_default(&s_->audio->ch_layout, kMixChannels);
    s_->audio->sample_fmt = ac->sample_fmts ? ac->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    s_->audio->bit_rate = 128000;
    s_->audio->time_base = {1, kMixRate};
    // Such containers keep the codec headers in the file's header and not in the packets. The flag
    // only works if set before the encoders are opened.
    if (s_->format->oformat->flags & AVFMT_GLOBALHEADER) {
        s_->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        s_->audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    int r = avcodec_open2(s_->video, vc, nullptr);
    if (r < 0) return "cannot start the video encoder: " + av_text(r);
    r = avcodec_open2(s_->audio, ac, nullptr);
    if (r < 0) return "cannot start the sound encoder: " + av_text(r);

    s_->video_stream = avformat_new_stream(s_->format, nullptr);
    s_->audio_stream = avformat_new_stream(s_->format, nullptr);
    // Copied after opening, as the codec headers exist only from then on.
    avcodec_parameters_from_context(s_->video_stream->codecpar, s_->video);
    avcodec_parameters_from_context(s_->audio_stream->codecpar, s_->audio);
    s_->video_stream->time_base = s_->video->time_base;
    s_->audio_stream->time_base = s_->audio->time_base;

    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    // The rate is the same on both sides, so only the sample format and layout change and each
    // call gives as many samples as it takes.
    r = swr_alloc_set_opts2(&s_->resample, &s_->audio->ch_layout, s_->audio->sample_fmt, kMixRate,
                            &stereo, AV_SAMPLE_FMT_FLT, kMixRate, 0, nullptr);
    if (r < 0 || swr_init(s_->resample) < 0) return "cannot convert the sound";

    s_->picture = av_frame_alloc();
    s_->picture->format = AV_PIX_FMT_YUV420P;
    s_->picture->width = s_->width;
    s_->picture->height = s_->height;
    s_->sound = av_frame_alloc();
    s_->sound->format = s_->audio->sample_fmt;
    s_->sound->sample_rate = kMixRate;
    av_channel_layout_copy(&s_->sound->ch_layout, &s_->audio->ch_layout);
    // Encoders with a fixed frame size must be given exactly that many samples; 0 means that any
    // number will do.
    s_->sound->nb_samples = s_->audio->frame_size > 0 ? s_->audio->frame_size : 1024;
    s_->packet = av_packet_alloc();
    if (av_frame_get_buffer(s_->picture, 0) < 0 || av_frame_get_buffer(s_->sound, 0) < 0)
        return "out of memory";

    constexpr int kBuffer = 1 << 16;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    // The callbacks get the address of fd inside Streams, which stays put on the heap for as long
    // as the context lives.
    s_->io = avio_alloc_context(buffer, kBuffer, 1, &s_->fd, nullptr, write_fd, seek_fd);
    s_->format->pb = s_->io;
    r = avformat_write_header(s_->format, nullptr);
    if (r < 0) return "cannot write the video's header: " + av_text(r);
    return "";
}

std::string VideoFile::add_frame(const uint8_t* pixels, const RGB* palette)
{
    // The palette as the window shows it, in BT.601's studio range.
    uint8_t y_of[256], u_of[256], v_of[256];
    // Converted once for each palette entry, not for each pixel. With components of 255, white
    // comes to 16 + 219 = 235, and black to 16; the chroma weights add up to 0, so greys land on
    // 128.
    for (int i = 0; i < 256; ++i) {
        const double r = widen_6_to_8(palette[i].r), g = widen_6_to_8(palette[i].g),
                     b = widen_6_to_8(palette[i].b);
        y_of[i] = uint8_t(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255));
        u_of[i] = uint8_t(std::lround(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255));
        v_of[i] = uint8_t(std::lround(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255));
    }
    // The encoder may still hold the last picture. This gives the frame a buffer of its own if so,
    // which is why the data pointers are read only afterwards.
    if (av_frame_make_writable(s_->picture) < 0) return "out of memory";
    AVFrame* f = s_->picture;
    const int w = s_->width / s_->scale, n = s_->scale;
    for (int y = 0; y < s_->height; ++y) {
        const uint8_t* src = pixels + size_t(y / n) * w;
        uint8_t* row = f->data[0] + size_t(y) * f->linesize[0];
        // The whole-number division repeats each pixel: at scale 3, x of 0 to 2 reads source pixel
        // 0, and 3 to 5 reads pixel 1.
        for (int x = 0; x < s_->width; ++x) row[x] = y_of[src[x / n]];
    }
    // Each chroma sample from the top left of its 2x2 pixels: sharp at
    // every even scale, and a game pixel's own colour at scale 1 too.
    for (int y = 0; y < s_->height / 2; ++y) {
        const uint8_t* src = pixels + size_t(2 * y / n) * w;
        uint8_t* u = f->data[1] + size_t(y) * f->linesize[1];
        uint8_t* v = f->data[2] + size_t(y) * f->linesize[2];
        for (int x = 0; x < s_->width / 2; ++x) {
            u[x] = u_of[src[2 * x / n]];
            v[x] = v_of[src[2 * x / n]];
        }
    }
    f->pts = s_->frames++;
    const std::string why = s_->send(s_->video, s_->video_stream, f);
    return why.empty() ? "" : "cannot write the video: " + why;
}

std::string VideoFile::add_sound(const std::vector<float>& samples)
{
    s_->waiting.insert(s_->waiting.end(), samples.begin(), samples.end());
    const size_t per_frame = size_t(s_->sound->nb_samples) * kMixChannels;
    size_t used = 0;
    // Only whole encoder frames go out. With 1024 samples a frame, 5000 waiting floats make two
    // frames of 2048 floats, and 904 stay for the next call.
    for (; s_->waiting.size() - used >= per_frame; used += per_frame) {
        if (av_frame_make_writable(s_->sound) < 0) return "out of memory";
        const uint8_t* in[] = {reinterpret_cast<const uint8_t*>(s_->waiting.data() + used)};
        swr_convert(s_->resample, s_->sound->data, s_->sound->nb_samples, in,
                    s_->sound->nb_samples);
        // Counted in samples, the unit of the sound encoder's time base.
        s_->sound->pts = s_->sound_frames;
        s_->sound_frames += s_->sound->nb_samples;
        const std::string why = s_->send(s_->audio, s_->audio_stream, s_->sound);
        if (!why.empty()) return "cannot write the sound: " + why;
    }
    s_->waiting.erase(s_->waiting.begin(), s_->waiting.begin() + long(used));
    return "";
}

std::string VideoFile::end()
{
    // The last part of an encoder frame, filled with silence.
    const size_t per_frame = size_t(s_->sound->nb_samples) * kMixChannels;
    // After a successful add_sound less than one frame is waiting, so the subtraction cannot wrap:
    // 904 floats of 2048 get 1144 zeros, and that call sends the full frame.
    if (!s_->waiting.empty()) {
        std::string why = add_sound(std::vector<float>(per_frame - s_->waiting.size(), 0.0f));
        if (!why.empty()) return why;
    }
    // The null frame makes each encoder give up what it still holds, which has to reach the file
    // before the trailer.
    std::string why = s_->send(s_->video, s_->video_stream, nullptr);
    if (why.empty()) why = s_->send(s_->audio, s_->audio_stream, nullptr);
    if (!why.empty()) return "cannot finish the video: " + why;
    const int r = av_write_trailer(s_->format);
    avio_flush(s_->io);
    // A write that failed while the buffer was being emptied shows only in the context's error
    // field, so it is checked after the flush.
    if (r < 0 || s_->io->error < 0)
        return "cannot finish the video: " + av_text(r < 0 ? r : s_->io->error);
    return "";
}

// Frees everything but writes nothing, so a video is complete only if end was called first.
VideoFile::~VideoFile() { delete s_; }
