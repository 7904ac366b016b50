/*
 * Turns a line of filter text into terms and tests index entries against them. ParseEntryFilter
 * splits the text into words and has ReadTerm make a term of each, setting aside the words it
 * cannot read for UnknownTermsText. FilterMatches then demands that every term agrees with the
 * entry, its record and its marks, and MatchingEntries applies that to a range of an index. Terms
 * on colours and comparisons rest on marks made beforehand, so NeedsColors and NeedsComparison
 * tell whether a filter uses them.
 */
#include "EntryFilter.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace render {

namespace {

using Test = FilterTerm::Test;
// These serve both as the open ends of a one-sided range and as the values at which numbers are
// held.
constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();

// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF, which a plain char above 127 may give.
std::string Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The words are views into `text`, so its characters must outlive the result. Trailing spaces
// leave `at` equal to `start` and add no empty word.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
            ++at;
        const size_t start = at;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) == 0)
            ++at;
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

// A whole number, optionally signed, held at the 64-bit bounds; nothing unless all of
// `text` is one.
std::optional<int64_t> Number(std::string_view text, bool signedOk)
{
    bool negative = false;
    if (signedOk && !text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // The test comes before the multiplication so that it cannot overflow. With
        // 922337203685477580 read so far, a 7 still fits and gives exactly kMost, while an 8 is
        // held at kMost; further digits leave it there.
        value = value > (kMost - digit) / 10 ? kMost : value * 10 + digit;
    }
    // Negation cannot overflow, since value lies between 0 and kMost.
    return negative ? -value : value;
}

// "w>100": the field's bounds [Low, High]; nothing unless the word is one.
bool ReadBound(std::string_view word, FilterTerm& term)
{
    static constexpr std::pair<std::string_view, Test> kFields[] = {
        { "width", Test::Width },
        { "height", Test::Height },
        { "xoff", Test::Xoff },
        { "yoff", Test::Yoff },
        { "w", Test::Width },
        { "h", Test::Height },
    };
    for (const auto& [name, test] : kFields) {
        if (!word.starts_with(name))
            continue;
        std::string_view rest = word.substr(name.size());
        std::string_view op;
        // The two-character operators must come first: with "<" tried before "<=", "w<=5" would
        // leave "=5", which is no number.
        for (const std::string_view candidate : { "<=", ">=", "<", ">", "=" }) {
            if (rest.starts_with(candidate)) {
                op = candidate;
                break;
            }
        }
        // The operator must follow the name directly. Typed as "w > 100" it is three words: the
        // first two are not understood and the third is read as entry 100.
        if (op.empty())
            continue;
        const std::optional<int64_t> value = Number(rest.substr(op.size()), true);
        if (!value)
            return false;
        term.What = test;
        term.Low = kLeast;
        term.High = kMost;
        // Strict bounds become inclusive ones by a step of one, so "w>100" gives Low 101 and High
        // kMost. At the end of the 64-bit range that step would overflow, so it is left out there.
        if (op == "<")
            term.High = *value == kLeast ? kLeast : *value - 1;
        else if (op == "<=")
            term.High = *value;
        else if (op == ">")
            term.Low = *value == kMost ? kMost : *value + 1;
        else if (op == ">=")
            term.Low = *value;
        else
            term.Low = term.High = *value;
        // "w<-9223372036854775808" holds for nothing: an empty range.
        if (op == "<" && *value == kLeast)
            term.Low = kMost;
        // Low above High makes a range that Within finds nothing in.
        if (op == ">" && *value == kMost)
            term.High = kLeast;
        return true;
    }
    return false;
}

// Expects a lower-case word without its "!", and leaves `term` untouched when it returns false. A
// shape that does not fit falls through to the next: "xoff>5" contains an x, but no number stands
// before it, so it goes on to ReadBound.
bool ReadTerm(std::string_view word, FilterTerm& term)
{
    static constexpr std::pair<std::string_view, gamedata::EntryKind> kKinds[] = {
        { "plain", gamedata::EntryKind::Plain },
        { "rle", gamedata::EntryKind::RunLength },
        { "run-length", gamedata::EntryKind::RunLength },
        { "palette", gamedata::EntryKind::Palette },
        { "none", gamedata::EntryKind::Nothing },
    };
    for (const auto& [name, kind] : kKinds) {
        if (word == name) {
            term.What = Test::Kind;
            term.Kind = kind;
            return true;
        }
    }
    if (word == "past-end") {
        term.What = Test::PastEnd;
        return true;
    }
    if (word == "color1" || word == "color2") {
        term.What = word == "color1" ? Test::Color1 : Test::Color2;
        return true;
    }
    static constexpr std::pair<std::string_view, Test> kComparisons[] = {
        { "same", Test::Same },
        { "differs", Test::Differs },
        { "only-here", Test::OnlyHere },
        { "only-there", Test::OnlyThere },
    };
    for (const auto& [name, test] : kComparisons) {
        if (word == name) {
            term.What = test;
            return true;
        }
    }
    if (const size_t x = word.find('x'); x != std::string_view::npos) {
        const auto width = Number(word.substr(0, x), false);
        const auto height = Number(word.substr(x + 1), false);
        if (width && height) {
            // Low and High are no range here: "64x32" stores width 64 in Low and height 32 in
            // High, and Holds compares each for equality.
            term.What = Test::Size;
            term.Low = *width;
            term.High = *height;
            return true;
        }
    }
    if (const size_t dash = word.find('-'); dash != std::string_view::npos && dash > 0) {
        const auto from = Number(word.substr(0, dash), false);
        const auto to = Number(word.substr(dash + 1), false);
        if (from && to) {
            term.What = Test::Entries;
            // The ends may come in either order and both belong to the range: "20-10" covers
            // entries 10 to 20.
            term.Low = std::min(*from, *to);
            term.High = std::max(*from, *to);
            return true;
        }
    }
    if (const auto entry = Number(word, false)) {
        term.What = Test::Entries;
        term.Low = term.High = *entry;
        return true;
    }
    return ReadBound(word, term);
}

bool Within(int64_t value, const FilterTerm& term)
{
    return value >= term.Low && value <= term.High;
}

// Answers for the term without its negation, which FilterMatches applies. Size and offset terms
// hold for images alone, because a palette's Width and Xoff mean colours; "!w>100" therefore lets
// palettes through.
bool Holds(const FilterTerm& term, int64_t entryNumber, const gamedata::TIndexEntry& record,
    uint8_t marks, std::optional<uint64_t> graphicsBytes)
{
    const gamedata::EntryKind kind = gamedata::KindOfEntry(record.Flags);
    const bool image = kind == gamedata::EntryKind::Plain || kind == gamedata::EntryKind::RunLength;
    switch (term.What) {
    case Test::Kind:
        return kind == term.Kind;
    case Test::Size:
        return image && record.Width == term.Low && record.Height == term.High;
    case Test::Width:
        return image && Within(record.Width, term);
    case Test::Height:
        return image && Within(record.Height, term);
    case Test::Xoff:
        return image && Within(record.Xoff, term);
    case Test::Yoff:
        return image && Within(record.Yoff, term);
    case Test::Entries:
        return Within(entryNumber, term);
    case Test::PastEnd:
        // With the graphics size unknown this is false for every entry, so "past-end" finds none
        // and "!past-end" excludes none.
        return graphicsBytes && gamedata::StartsPastEnd(record, *graphicsBytes);
    case Test::Color1:
        return (marks & EntryMark::kUsesColor1) != 0;
    case Test::Color2:
        return (marks & EntryMark::kUsesColor2) != 0;
    case Test::Same:
        return EntryMark::ComparisonOf(marks) == EntryMark::Comparison::Same;
    case Test::Differs:
        return EntryMark::ComparisonOf(marks) == EntryMark::Comparison::PixelsDiffer
            || EntryMark::ComparisonOf(marks) == EntryMark::Comparison::OffsetsDiffer;
    case Test::OnlyHere:
        return EntryMark::ComparisonOf(marks) == EntryMark::Comparison::OnlyHere;
    case Test::OnlyThere:
        return EntryMark::ComparisonOf(marks) == EntryMark::Comparison::OnlyThere;
    }
    return false;
}

// FilterMatches relies on this and IsColorTerm to hold back entries whose marks are not known yet.
// A new test that reads marks must be covered by one of them, or its negation would match entries
// not reached.
bool IsComparisonTerm(const FilterTerm& term)
{
    return term.What == Test::Same || term.What == Test::Differs || term.What == Test::OnlyHere
        || term.What == Test::OnlyThere;
}

bool IsColorTerm(const FilterTerm& term)
{
    return term.What == Test::Color1 || term.What == Test::Color2;
}

} // namespace

// Negated terms count as well: "!color1" needs the colour marks as much as "color1" does.
bool EntryFilter::NeedsColors() const
{
    return std::any_of(Terms.begin(), Terms.end(), IsColorTerm);
}

bool EntryFilter::NeedsComparison() const
{
    return std::any_of(Terms.begin(), Terms.end(), IsComparisonTerm);
}

EntryFilter ParseEntryFilter(std::string_view text)
{
    EntryFilter filter;
    const std::vector<std::string_view> words = Words(text);
    for (size_t i = 0; i < words.size(); ++i) {
        std::string_view word = words[i];
        // "only here" and "only there" are one term of two words, read as "only-here".
        std::string joined;
        if (Lower(word) == "only" || Lower(word) == "!only") {
            if (i + 1 < words.size()
                && (Lower(words[i + 1]) == "here" || Lower(words[i + 1]) == "there")) {
                // "!Only Here" becomes "!Only-Here", and the extra step of `i` keeps "Here" from
                // being read again. An "only" before any other word stays alone and ends up in
                // Unknown.
                joined = std::string(word) + "-" + std::string(words[i + 1]);
                word = joined;
                ++i;
            }
        }
        const std::string lower = Lower(word);
        // A view into `lower`, which lives until the end of this round; the term keeps its own
        // copy of the word in Text, in the case it was typed.
        std::string_view rest = lower;
        FilterTerm term;
        term.Text = std::string(word);
        // One "!" is taken off, no more: "!!rle" and a lone "!" are not understood.
        if (rest.starts_with('!')) {
            term.Negated = true;
            rest.remove_prefix(1);
        }
        if (ReadTerm(rest, term))
            filter.Terms.push_back(std::move(term));
        else
            filter.Unknown.emplace_back(word);
    }
    return filter;
}

// All terms must agree, so a filter without terms matches every entry. Unknown words are not
// looked at here, so a mistyped word narrows nothing.
bool FilterMatches(const EntryFilter& filter, int64_t entryNumber,
    const gamedata::TIndexEntry& record, uint8_t marks, std::optional<uint64_t> graphicsBytes)
{
    for (const FilterTerm& term : filter.Terms) {
        // What the pixels tell is not known of an entry the pass has not reached, nor of
        // one it could not decode whole: it is shown neither for a colour nor for its lack;
        // nor for a comparison before the comparison reached it.
        if (IsColorTerm(term)
            && ((marks & EntryMark::kColorsReached) == 0
                || (marks & EntryMark::kColorsUndecodable) != 0))
            return false;
        if (IsComparisonTerm(term)
            && EntryMark::ComparisonOf(marks) == EntryMark::Comparison::NotCompared)
            return false;
        // A plain term rejects when it does not hold, a negated one when it does. An entry
        // compared but found Undecodable passes "!same", yet not "differs".
        if (Holds(term, entryNumber, record, marks, graphicsBytes) == term.Negated)
            return false;
    }
    return true;
}

// Covers `first` up to but not including `last`, cut to the index, and returns the entry numbers
// in ascending order.
std::vector<int32_t> MatchingEntries(const EntryFilter& filter, const gamedata::SpriteIndex& index,
    const EntryMarks& marks, std::optional<uint64_t> graphicsBytes, int64_t first, int64_t last)
{
    const int64_t count = index.Limit() / gamedata::kIndexRecordSize + 1;
    last = std::min(last, count);
    std::vector<int32_t> entries;
    const std::span<const uint8_t> bytes = index.Bytes();
    gamedata::TIndexEntry record;
    for (int64_t entry = std::max<int64_t>(first, 0); entry < last; ++entry) {
        gamedata::ReadIndexRecord(
            bytes.subspan(static_cast<size_t>(entry) * gamedata::kIndexRecordSize,
                gamedata::kIndexRecordSize),
            record);
        // An entry beyond the marks gets 0, which lacks kColorsReached, so colour terms reject it,
        // negated or not.
        const uint8_t mark
            = static_cast<size_t>(entry) < marks.size() ? marks[static_cast<size_t>(entry)] : 0;
        if (FilterMatches(filter, entry, record, mark, graphicsBytes))
            entries.push_back(static_cast<int32_t>(entry));
    }
    return entries;
}

// Replaces the exact sizes in the text, since two different ones could never hold together: "plain
// 16x16 w>8" with 64 and 32 becomes "plain w>8 64x32". A negated size such as "!16x16" is kept,
// because ReadTerm does not read the "!".
std::string WithExactSize(std::string_view text, int width, int height)
{
    std::string result;
    for (const std::string_view word : Words(text)) {
        FilterTerm term;
        if (ReadTerm(Lower(word), term) && term.What == Test::Size)
            continue;
        result += std::string(word) + " ";
    }
    return result + std::to_string(width) + "x" + std::to_string(height);
}

// Quotes each word as it was typed, its "!" included: Not understood: "foo", "!bar".
std::string UnknownTermsText(const EntryFilter& filter)
{
    if (filter.Unknown.empty())
        return {};
    std::string text = "Not understood: ";
    for (size_t i = 0; i < filter.Unknown.size(); ++i)
        text += (i > 0 ? ", \"" : "\"") + filter.Unknown[i] + "\"";
    return text;
}

} // namespace render
