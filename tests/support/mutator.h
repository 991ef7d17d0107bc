#pragma once
// Deterministic mutations of sound inputs (bytes flipped, cut short, characters that sit on a
// parser's edges dropped in, pieces spliced elsewhere): every test run feeds the loaders of
// outside data garbled text, the same on every machine.
#include <cstdint>
#include <string>
#include <string_view>

namespace yb::test {

class Mutator {
public:
    // `alphabet`: the characters the parser under test treats specially.
    Mutator(std::uint64_t seed, std::string_view alphabet) : m_state(seed | 1), m_alphabet(alphabet) {}

    // One to four edits of `text`.
    std::string mutate(std::string text) {
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int i = 0; i < edits; ++i)
            edit(text);
        return text;
    }

private:
    std::uint64_t next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return m_state;
    }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(next() % n); }

    void edit(std::string& text) {
        const std::size_t at = below(text.size() + 1);
        switch (next() % 5) {
        case 0:
            text.insert(at, 1, m_alphabet[below(m_alphabet.size())]);
            break;
        case 1:
            if (at < text.size()) text[at] = static_cast<char>(text[at] ^ static_cast<char>(1 << below(8)));
            break;
        case 2:
            text.erase(at, below(8));
            break;
        case 3:
            text.resize(below(text.size() + 1));
            break;
        default:
            text.insert(at, text.substr(below(text.size() + 1), below(24)));
            break;
        }
    }

    std::uint64_t m_state;
    std::string m_alphabet;
};

} // namespace yb::test
