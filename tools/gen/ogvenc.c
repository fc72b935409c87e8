/* Encodes raw 4:2:0 frames into an Ogg Theora file for the movie generator.
 * stdin: one line "width height fps_numerator fps_denominator frames", then
 * each frame as its Y plane (width x height bytes) followed by its Cb and Cr
 * planes (width/2 x height/2 bytes each); width and height are multiples of
 * 16. stdout: the Ogg file. The same input always gives the same bytes. */
#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <stdio.h>
#include <stdlib.h>

static void write_pages(ogg_stream_state* stream, int flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) : ogg_stream_pageout(stream, &page)) {
        fwrite(page.header, 1, (size_t)page.header_len, stdout);
        fwrite(page.body, 1, (size_t)page.body_len, stdout);
    }
}

int main(void) {
    int width = 0, height = 0, frames = 0;
    unsigned num = 0, den = 0;
    if (scanf("%d %d %u %u %d", &width, &height, &num, &den, &frames) != 5 || getchar() != '\n' ||
        width <= 0 || height <= 0 || width % 16 || height % 16 || num == 0 || den == 0 ||
        frames <= 0) {
        fprintf(stderr, "ogvenc: bad header line\n");
        return 1;
    }
    th_info info;
    th_info_init(&info);
    info.frame_width = info.pic_width = (ogg_uint32_t)width;
    info.frame_height = info.pic_height = (ogg_uint32_t)height;
    info.fps_numerator = num;
    info.fps_denominator = den;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.pixel_fmt = TH_PF_420;
    info.quality = 48;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    if (!encoder) {
        fprintf(stderr, "ogvenc: encoder refused the settings\n");
        return 1;
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x4d4f56);
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    int first = 1;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            write_pages(&stream, 1);
            first = 0;
        }
    }
    write_pages(&stream, 1);
    th_comment_clear(&comment);

    size_t luma = (size_t)width * (size_t)height;
    size_t chroma = luma / 4;
    unsigned char* buffer = malloc(luma + 2 * chroma);
    if (!buffer) {
        return 1;
    }
    for (int i = 0; i < frames; ++i) {
        if (fread(buffer, 1, luma + 2 * chroma, stdin) != luma + 2 * chroma) {
            fprintf(stderr, "ogvenc: frame %d is short\n", i);
            return 1;
        }
        th_ycbcr_buffer planes = {
            {width, height, width, buffer},
            {width / 2, height / 2, width / 2, buffer + luma},
            {width / 2, height / 2, width / 2, buffer + luma + chroma},
        };
        th_encode_ycbcr_in(encoder, planes);
        while (th_encode_packetout(encoder, i == frames - 1, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
        }
        write_pages(&stream, 0);
    }
    write_pages(&stream, 1);
    free(buffer);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    return 0;
}
