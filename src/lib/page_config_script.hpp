#pragma once

#include <string>
#include <string_view>

namespace kvx {

// Writes text as a JSON string literal that is also safe inside an HTML script element and as a
// JavaScript source: no quote, backslash, "</script>", line separator or control character of
// the text can end the literal early.
std::string toScriptSafeJsonString(std::string_view text);

// The document-start script that hands the page its settings: globalThis.__KVX_CONFIG__.
// The result holds the API key: never log it.
std::string pageConfigScript(std::string_view apiKey);

} // namespace kvx
