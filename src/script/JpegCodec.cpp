/*
 * Turns JPEG bytes into bitmap pixels and back through libjpeg's in-memory source and destination.
 * ReadJpeg and WriteJpeg put a context on the heap and hand it to Decode or Encode, the two
 * functions that call setjmp; a libjpeg error jumps back there and becomes a false return. The
 * default hooks wrap the same two entry points around streams, and the process-wide hooks start
 * out as those defaults.
 */
#include "script/JpegCodec.h"

// jpeglib.h needs size_t and FILE declared first.
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

#include <jpeglib.h>

namespace kartolo {
namespace {

// The defaults are built on the first call, even when that call comes from SetJpegHooks and
// replaces them at once. The reference from CurrentJpegHooks refers to this one object, so it
// shows later replacements too.
JpegHooks& Hooks()
{
    static JpegHooks hooks = LibJpegHooks();
    return hooks;
}

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the setjmp of the codec call.  Everything the codec touches
// after setjmp lives in a context reached through a pointer that never
// changes, so nothing in the jumping frame is left indeterminate.
struct ErrorJump {
    // Must stay the first member: info->err points here, and JumpOnError casts that pointer back
    // to the whole ErrorJump.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void Silent(j_common_ptr) {}

void InstallErrorJump(jpeg_common_struct* info, ErrorJump& error)
{
    // jpeg_std_error fills in the whole manager, so the two overrides have to come after it.
    info->err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpOnError;
    error.manager.output_message = Silent;
}

struct DecodeContext {
    std::span<const uint8_t> bytes;
    jpeg_decompress_struct info{};
    ErrorJump error{};
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
};

bool Decode(DecodeContext* const c)
{
    InstallErrorJump(reinterpret_cast<jpeg_common_struct*>(&c->info), c->error);
    // setjmp gives 0 on the direct call and 1 after a jump. The context starts zeroed, so
    // destroying is also valid when creation itself reported the error. A jump runs no
    // destructors, hence the pixels belong to the context that the caller frees.
    if (setjmp(c->error.jump)) {
        jpeg_destroy_decompress(&c->info);
        return false;
    }
    jpeg_create_decompress(&c->info);
    // libjpeg reads straight from the caller's memory, which must stay in place until decoding
    // ends.
    jpeg_mem_src(&c->info, c->bytes.data(), static_cast<unsigned long>(c->bytes.size()));
    jpeg_read_header(&c->info, TRUE);
    // The header's size is checked before the decompressor starts and before the pixel buffer is
    // allocated from it.
    if (!TBitmap::SizeAllowed(c->info.image_width, c->info.image_height)) {
        jpeg_destroy_decompress(&c->info);
        return false;
    }
    // Set after jpeg_read_header, which picks a default, and before jpeg_start_decompress, which
    // fixes it. Four bytes per pixel make one row fit exactly into width uint32_t values.
    c->info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&c->info);
    c->width = int32_t(c->info.output_width);
    c->height = int32_t(c->info.output_height);
    c->pixels.assign(size_t(c->width) * size_t(c->height), 0);
    while (c->info.output_scanline < c->info.output_height) {
        // With a width of 100, scanline 3 is written from pixel 300 on. jpeg_read_scanlines
        // advances output_scanline, which moves the loop forward.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(c->pixels.data() + size_t(c->info.output_scanline) * size_t(c->width));
        jpeg_read_scanlines(&c->info, &row, 1);
    }
    jpeg_finish_decompress(&c->info);
    jpeg_destroy_decompress(&c->info);
    return true;
}

struct EncodeContext {
    const TBitmap* bitmap = nullptr;
    int quality = 90;
    jpeg_compress_struct info{};
    ErrorJump error{};
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

bool Encode(EncodeContext* const c)
{
    InstallErrorJump(reinterpret_cast<jpeg_common_struct*>(&c->info), c->error);
    if (setjmp(c->error.jump)) {
        jpeg_destroy_compress(&c->info);
        return false;
    }
    jpeg_create_compress(&c->info);
    jpeg_mem_dest(&c->info, &c->out, &c->outSize);
    c->info.image_width = JDIMENSION(c->bitmap->Width());
    c->info.image_height = JDIMENSION(c->bitmap->Height());
    c->info.input_components = 4;
    c->info.in_color_space = JCS_EXT_BGRX;
    // The defaults depend on in_color_space, so that is set before; they also reset the
    // quantisation tables, so the quality is set after.
    jpeg_set_defaults(&c->info);
    jpeg_set_quality(&c->info, c->quality, TRUE);
    jpeg_start_compress(&c->info, TRUE);
    while (c->info.next_scanline < c->info.image_height) {
        // libjpeg only reads the rows it is given.
        auto row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(c->bitmap->Row(int32_t(c->info.next_scanline))));
        jpeg_write_scanlines(&c->info, &row, 1);
    }
    jpeg_finish_compress(&c->info);
    jpeg_destroy_compress(&c->info);
    return true;
}

}  // namespace

const JpegHooks& CurrentJpegHooks() { return Hooks(); }
void SetJpegHooks(JpegHooks hooks) { Hooks() = std::move(hooks); }

JpegHooks LibJpegHooks()
{
    JpegHooks hooks;
    hooks.Load = [](TBitmap& bitmap, std::istream& in) {
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ReadJpeg(bytes, bitmap);
    };
    hooks.Save = [](const TBitmap& bitmap, std::ostream& out, std::string_view) {
        if (auto bytes = WriteJpeg(bitmap)) out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    };
    return hooks;
}

bool ReadJpeg(std::span<const uint8_t> bytes, TBitmap& bitmap)
{
    if (bytes.empty()) return false;
    auto context = std::make_unique<DecodeContext>();
    context->bytes = bytes;
    if (!Decode(context.get())) return false;
    // The fourth byte of a BGRX pixel carries no picture data, so alpha is forced to opaque:
    // 0x00102030 becomes 0xFF102030.
    for (uint32_t& p : context->pixels) p |= 0xFF000000u;
    if (!bitmap.Assign(context->width, context->height, std::move(context->pixels))) return false;
    bitmap.SetFormat(24, {});
    return true;
}

std::optional<std::vector<uint8_t>> WriteJpeg(const TBitmap& bitmap, int quality)
{
    if (bitmap.Empty()) return std::nullopt;
    auto context = std::make_unique<EncodeContext>();
    context->bitmap = &bitmap;
    context->quality = quality;
    bool ok = Encode(context.get());
    std::optional<std::vector<uint8_t>> result;
    if (ok && context->out) result.emplace(context->out, context->out + context->outSize);
    // libjpeg allocated this buffer with malloc, so it goes back through free, once the bytes are
    // copied into the result.
    std::free(context->out);
    return result;
}

}  // namespace kartolo
