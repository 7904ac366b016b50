/*
 * Collects library folders from KeyValues text in one pass. The tokenizer cuts the text into words
 * and braces, and the parser takes them in pairs, a key and then its value or opening brace,
 * keeping only the nesting depth. A structural error discards the folders gathered so far.
 */
#include "SteamLibraries.h"

#include <algorithm>

namespace gamedata {

namespace {

// Blocks nest no deeper than this in any real file; deeper text is refused, not followed.
constexpr int kMaxDepth = 64;

enum class TokenKind { Text, Open, Close, End, Broken };

struct Token {
    TokenKind Kind = TokenKind::End;
    std::string Text;
};

class Tokenizer {
public:
    explicit Tokenizer(std::string_view text)
        : m_text(text)
    {
    }

    Token Next()
    {
        SkipSpaceAndComments();
        if (m_pos >= m_text.size())
            return { TokenKind::End, {} };
        const char c = m_text[m_pos];
        if (c == '{' || c == '}') {
            ++m_pos;
            return { c == '{' ? TokenKind::Open : TokenKind::Close, {} };
        }
        if (c == '"')
            return Quoted();
        // The character here is no space, quote or brace, so a bare word takes at least one
        // character and the scan moves on.
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !IsSpace(m_text[m_pos]) && m_text[m_pos] != '"'
            && m_text[m_pos] != '{' && m_text[m_pos] != '}')
            ++m_pos;
        return { TokenKind::Text, std::string(m_text.substr(start, m_pos - start)) };
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    void SkipSpaceAndComments()
    {
        for (;;) {
            while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
                ++m_pos;
            // Checked only where a token may start, so "//" inside a bare word such as a//b stays
            // part of it. At the end of the text substr gives an empty view.
            if (m_text.substr(m_pos, 2) != "//")
                return;
            const size_t end = m_text.find('\n', m_pos);
            m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
        }
    }

    Token Quoted()
    {
        Token token { TokenKind::Text, {} };
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return token;
            // A backslash as the very last character is kept as text, and the token then ends as
            // Broken.
            if (c != '\\' || m_pos >= m_text.size()) {
                token.Text += c;
                continue;
            }
            const char e = m_text[m_pos++];
            token.Text += e == 'n' ? '\n' : e == 't' ? '\t' : e; // \\ and \" stand for themselves
        }
        return { TokenKind::Broken, {} }; // the text ends inside the quotes
    }

    std::string_view m_text;
    size_t m_pos = 0;
};

bool IsNumber(std::string_view s)
{
    return !s.empty()
        && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsPathKey(std::string_view s)
{
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'P' is 0x50 and becomes 0x70.
    return s.size() == 4 && (s[0] | 0x20) == 'p' && (s[1] | 0x20) == 'a' && (s[2] | 0x20) == 't'
        && (s[3] | 0x20) == 'h';
}

} // namespace

std::optional<std::vector<std::string>> ParseSteamLibraryFolders(std::string_view vdf)
{
    std::vector<std::string> folders;
    Tokenizer tokens(vdf);
    int depth = 0; // 0: outside every block; 1: in the root block; 2: in a library's block
    for (;;) {
        Token key = tokens.Next();
        switch (key.Kind) {
        case TokenKind::End:
            // Text with no tokens gives an empty list, which differs from the nothing returned for
            // an unclosed block.
            if (depth != 0)
                return std::nullopt;
            return folders;
        case TokenKind::Broken:
        case TokenKind::Open:
            return std::nullopt;
        case TokenKind::Close:
            if (depth == 0)
                return std::nullopt;
            --depth;
            // Goes on to the next key, since a closing brace has no value after it.
            continue;
        case TokenKind::Text:
            break;
        }
        Token value = tokens.Next();
        if (value.Kind == TokenKind::Open) {
            // The key of a block is not checked, only how deep it lies.
            if (++depth > kMaxDepth)
                return std::nullopt;
            continue;
        }
        if (value.Kind != TokenKind::Text)
            return std::nullopt;
        // Depth keeps other pairs out: in the sample layout "285310" "123" sits at depth 3, so its
        // numeric key adds nothing.
        if ((depth == 1 && IsNumber(key.Text)) || (depth == 2 && IsPathKey(key.Text)))
            folders.push_back(std::move(value.Text));
    }
}

} // namespace gamedata
