/*
 * Reads a media file's packets in one pass, counting them and tracking the end time of each
 * stream, and decodes the first audio stream to mono floats on the way. The stream list is filled
 * beforehand in the container's order, so a packet's stream index also selects its entry. The
 * decoder is emptied after each audio packet and once more at the end of the file.
 */
#include "video_probe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

VideoProbe probe_video(const std::string& path)
{
    VideoProbe out;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0 ||
        avformat_find_stream_info(format, nullptr) < 0) {
        out.error = "cannot read " + path;
        // After a failed open FFmpeg has already freed the context and nulled the pointer, so this
        // does nothing then.
        avformat_close_input(&format);
        return out;
    }
    AVCodecContext* audio = nullptr;
    int audio_index = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        VideoProbe::Stream s;
        s.video = p->codec_type == AVMEDIA_TYPE_VIDEO;
        s.codec = avcodec_get_name(p->codec_id);
        s.width = p->width;
        s.height = p->height;
        out.streams.push_back(s);
        if (p->codec_type == AVMEDIA_TYPE_AUDIO && !audio) {
            const AVCodec* c = avcodec_find_decoder(p->codec_id);
            audio = avcodec_alloc_context3(c);
            avcodec_parameters_to_context(audio, p);
            avcodec_open2(audio, c, nullptr);
            audio_index = int(i);
            out.sample_rate = p->sample_rate;
        }
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto take = [&] {
        // One packet may yield several frames or none, so this goes on until the decoder has no
        // more to give.
        while (avcodec_receive_frame(audio, frame) >= 0) {
            const int channels = frame->ch_layout.nb_channels;
            for (int n = 0; n < frame->nb_samples; ++n) {
                float sum = 0;
                for (int c = 0; c < channels; ++c) {
                    if (frame->format == AV_SAMPLE_FMT_FLTP)
                        sum += reinterpret_cast<const float*>(frame->data[c])[n];
                    else if (frame->format == AV_SAMPLE_FMT_FLT)
                        sum += reinterpret_cast<const float*>(frame->data[0])[n * channels + c];
                    else if (frame->format == AV_SAMPLE_FMT_S16)
                        sum += reinterpret_cast<const int16_t*>(frame->data[0])[n * channels + c] /
                               32768.0f;
                }
                out.sound.push_back(sum / float(channels));
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        VideoProbe::Stream& s = out.streams[size_t(packet->stream_index)];
        ++s.packets;
        const AVRational tb = format->streams[packet->stream_index]->time_base;
        // The maximum is kept because packets come in decoding order, and with reordered frames
        // the last one read may not end last.
        if (packet->pts != AV_NOPTS_VALUE)
            s.seconds = std::max(s.seconds, double(packet->pts + packet->duration) * av_q2d(tb));
        if (packet->stream_index == audio_index && audio) {
            avcodec_send_packet(audio, packet);
            take();
        }
        av_packet_unref(packet);
    }
    if (audio) {
        // A null packet starts draining, which releases the frames the decoder still holds back.
        avcodec_send_packet(audio, nullptr);
        take();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
    return out;
}
