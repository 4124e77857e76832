/*
 * Decodes a whole Brotli stream held in memory into a growing buffer. Each round hands the decoder
 * the unread input and the free tail of the buffer, then either finishes, doubles the buffer or
 * fails. The decoder state is freed on every return by its smart pointer.
 */
#include "brotli_stream.hpp"

#include <algorithm>
#include <brotli/decode.h>
#include <memory>

namespace kvx {

Result<std::vector<std::uint8_t>> decodeBrotliStream(std::span<const std::uint8_t> stored) {
    std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
    if (!decoder)
        return Failure{"out of memory for the Brotli decoder"};

    // Start at the stored length and grow: text compresses to a fraction, so this doubles a few times.
    std::vector<std::uint8_t> decoded(std::max<std::size_t>(stored.size(), 64));
    // The decoder advances these two itself, so they live outside the loop and each round resumes
    // where the last one stopped.
    std::size_t availableIn = stored.size();
    const std::uint8_t* nextIn = stored.data();
    std::size_t written = 0;
    for (;;) {
        // Worked out anew each round, since growing the buffer can move it.
        std::size_t availableOut = decoded.size() - written;
        std::uint8_t* nextOut = decoded.data() + written;
        const auto state = BrotliDecoderDecompressStream(decoder.get(), &availableIn, &nextIn, &availableOut,
                                                         &nextOut, nullptr);
        written = decoded.size() - availableOut;
        switch (state) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            if (availableIn != 0)
                return Failure{"bytes after the end of the Brotli stream"};
            decoded.resize(written);
            return decoded;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            // With 100 bytes stored and 350 decoded, the buffer goes 100, 200, 400 and is cut to
            // 350 at the end.
            decoded.resize(decoded.size() * 2);
            break;
        // All the input was offered at once, so a wish for more means truncation; empty input ends
        // here too.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return Failure{"the Brotli stream ends too early"};
        case BROTLI_DECODER_RESULT_ERROR:
            return Failure{BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get()))};
        }
    }
}

} // namespace kvx
