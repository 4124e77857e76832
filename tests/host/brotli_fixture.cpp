/*
 * Supplies test input as byte vectors: compressed text, plain text or a file's contents. Failures
 * throw, so a test cannot go on with partial data.
 */
#include "brotli_fixture.hpp"

#include <brotli/encode.h>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kvx::testing {

std::vector<std::uint8_t> brotliStream(std::string_view text) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(text.size()) + 16);
    // Passed in as the room available, and set by the encoder to the bytes written.
    std::size_t size = out.size();
    if (!BrotliEncoderCompress(11, 22, BROTLI_MODE_GENERIC, text.size(),
                               reinterpret_cast<const std::uint8_t*>(text.data()), &size, out.data()))
        throw std::runtime_error("brotli compression failed");
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    // Binary mode keeps Windows from translating line ends.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kvx::testing
