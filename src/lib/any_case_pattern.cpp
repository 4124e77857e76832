/*
 * Rewrites a glob in one pass, replacing each ASCII letter outside brackets with a two-letter
 * class and copying everything else.
 */
#include "any_case_pattern.hpp"

namespace kvx {

std::string anyCasePattern(std::string_view glob) {
    std::string out;
    bool inClass = false; // letters inside "[...]" are left alone
    for (const char c : glob) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        if (!inClass && (lower || upper)) {
            const char other = lower ? char(c - 'a' + 'A') : char(c - 'A' + 'a');
            out += '[';
            out += c;
            out += other;
            out += ']';
            continue;
        }
        // Brackets are copied too, so "[ab]c" becomes "[ab][cC]"; nesting a class inside a class
        // would break the pattern.
        if (c == '[')
            inClass = true;
        else if (c == ']')
            inClass = false;
        out += c;
    }
    return out;
}

} // namespace kvx
