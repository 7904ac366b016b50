/*
 * Judges a folder by trying it as a path first, then searching the data folders under it for an
 * index and a graphics file. Each early exit leaves a FolderVerdict whose Kind says which check
 * stopped it, and VerdictText later turns that record alone into a sentence without touching the
 * disk. The first pair that can be read ends the search, while lesser findings are kept aside and
 * reported only when no folder yields such a pair. Nothing is shared between calls.
 */
#include "FolderVerdict.h"

#include "GameFiles.h"
#include "GameFolders.h"
#include "GraphicsFile.h"
#include "IndexEntry.h"
#include "NumberText.h"

#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace gamedata {

namespace {

// Whether the name is text as the platform's names are: UTF-16 with every surrogate
// paired on Windows, UTF-8 elsewhere.
bool IsText(const fs::path& path)
{
#ifdef _WIN32
    const std::wstring& name = path.native();
    for (size_t i = 0; i < name.size(); ++i) {
        const wchar_t c = name[i];
        // A high surrogate followed by a low one is a pair, and the extra step skips its second
        // half. Either half alone, including a high one at the very end of the name, falls through
        // to the refusal below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.size() && name[i + 1] >= 0xDC00
            && name[i + 1] <= 0xDFFF)
            ++i;
        else if (c >= 0xD800 && c <= 0xDFFF)
            return false;
    }
    return true;
#else
    const std::string& name = path.native();
    for (size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The lead byte's top bits give the sequence length. 0 marks a byte that cannot start one,
        // such as a continuation byte (0x80 to 0xBF) or 0xF8 and above.
        const size_t length = byte < 0x80 ? 1
            : (byte >> 5) == 0x6          ? 2
            : (byte >> 4) == 0xE          ? 3
            : (byte >> 3) == 0x1E         ? 4
                                          : 0;
        // Must come before the decoding: it keeps name[i + k] inside the string when the name ends
        // in the middle of a sequence.
        if (length == 0 || i + length > name.size())
            return false;
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
        // E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        uint32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next >> 6) != 0x2)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        constexpr uint32_t kSmallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
        // kSmallest is indexed by length. C0 AF decodes to 0x2F, below the 0x80 that two bytes
        // must reach, so it is refused.
        if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
#endif
}

// A file's name relative to the folder judged, with '/' between folders on every platform,
// as the verdict writes the releases' layouts.
std::string Shown(const fs::path& file, const fs::path& folder)
{
    const fs::path relative = file.lexically_relative(folder);
    // lexically_relative works on the path text alone and returns an empty path when no relative
    // form exists, for example under different roots; the full path is shown then.
    std::string shown = Utf8Path(relative.empty() ? file : relative);
#ifdef _WIN32
    for (char& c : shown) {
        if (c == '\\')
            c = '/';
    }
#endif
    return shown;
}

// The two files of one Data folder judged: both read as far as the verdict needs.
FolderVerdict JudgePair(const fs::path& index, const fs::path& graphics, const fs::path& folder)
{
    FolderVerdict verdict;
    verdict.IndexFile = index;
    verdict.GraphicsFile = graphics;
    verdict.IndexShown = Shown(index, folder);
    verdict.GraphicsShown = Shown(graphics, folder);
    std::vector<uint8_t> bytes;
    // The index goes first, so when both files are unreadable the verdict names the index.
    if (!ReadWholeFile(index, kMaxIndexFileSize, bytes, verdict.Detail)) {
        verdict.Kind = VerdictKind::IndexUnreadable;
        return verdict;
    }
    const std::unique_ptr<GraphicsFile> file = GraphicsFile::Open(graphics, verdict.Detail);
    const std::optional<uint64_t> size
        = file ? file->Size(verdict.Detail) : std::optional<uint64_t>();
    // Empty both when the file could not be opened and when its size could not be had; the two
    // cases share one verdict.
    if (!size) {
        verdict.Kind = VerdictKind::GraphicsUnreadable;
        return verdict;
    }
    verdict.GraphicsBytes = *size;
    TIndexEntry entry;
    // Only whole records count: with 16-byte records, 40 bytes give two entries and the last 8
    // bytes are ignored.
    for (size_t at = 0; at + kIndexRecordSize <= bytes.size(); at += kIndexRecordSize) {
        ReadIndexRecord(std::span(bytes).subspan(at, kIndexRecordSize), entry);
        ++verdict.Entries;
        if (StartsPastEnd(entry, *size))
            ++verdict.ImagesPastEnd;
    }
    // One image past the end is enough for Mismatched, which still counts as holding the game. An
    // index without a whole record gives GameFiles with 0 entries.
    verdict.Kind = verdict.ImagesPastEnd > 0 ? VerdictKind::Mismatched : VerdictKind::GameFiles;
    return verdict;
}

std::string Count(int64_t n, const char* one, const char* many)
{
    return GroupDigits(n) + " " + (n == 1 ? one : many);
}

} // namespace

FolderVerdict JudgeFolder(const fs::path& folder)
{
    FolderVerdict verdict;
    if (!IsText(folder)) {
        verdict.Kind = VerdictKind::NameNotText;
        return verdict;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    if (!fs::exists(status)) {
        // A path that is absent, or that runs through something that is not a folder, is missing.
        // Other errors leave open whether it exists, so they are reported as unreadable.
        verdict.Kind
            = ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory
            ? VerdictKind::FolderUnreadable
            : VerdictKind::FolderMissing;
        verdict.Detail = ec ? ec.message() : std::string();
        return verdict;
    }
    if (!fs::is_directory(status)) {
        verdict.Kind = VerdictKind::NotAFolder;
        return verdict;
    }
    // Listed once to learn whether it can be, as a folder that cannot be read otherwise
    // looks like one without the game's files.
    if (fs::directory_iterator(folder, ec); ec) {
        verdict.Kind = VerdictKind::FolderUnreadable;
        verdict.Detail = ec.message();
        return verdict;
    }

    std::optional<FolderVerdict> problem; // of the first folder that holds an index
    std::optional<FolderVerdict> graphicsOnly;
    for (const fs::path& data : ChosenFolderDataFolders(folder)) {
        const DataFolderFiles files = FindDataFolderFiles(data);
        if (files.Index && files.Graphics) {
            FolderVerdict pair = JudgePair(*files.Index, *files.Graphics, folder);
            // A mismatched pair also returns here, so a later folder with a matching pair is not
            // looked at. An unreadable pair is only remembered, and the search goes on.
            if (pair.HoldsGame())
                return pair;
            if (!problem)
                problem = std::move(pair);
        } else if (files.Index && !problem) {
            problem.emplace();
            problem->Kind = VerdictKind::IndexOnly;
            problem->IndexFile = *files.Index;
            problem->IndexShown = Shown(*files.Index, folder);
        } else if (files.Graphics && !graphicsOnly) {
            graphicsOnly.emplace();
            graphicsOnly->Kind = VerdictKind::GraphicsOnly;
            graphicsOnly->GraphicsFile = *files.Graphics;
            graphicsOnly->GraphicsShown = Shown(*files.Graphics, folder);
        }
    }
    // A problem with an index outranks a lone graphics file, even one found in an earlier folder.
    if (problem)
        return *problem;
    if (graphicsOnly)
        return *graphicsOnly;
    // Still as constructed, so its Kind is the default, NoGameFiles.
    return verdict;
}

std::string VerdictText(const FolderVerdict& v)
{
    const std::string reason = v.Detail.empty() ? std::string() : " (" + v.Detail + ")";
    // Built before the switch because two verdicts share it; for the others it is discarded.
    std::string found = "Game files found: " + v.IndexShown + " ("
        + Count(v.Entries, "entry", "entries") + ") and " + v.GraphicsShown + " ("
        + SizeText(v.GraphicsBytes) + ")";
    switch (v.Kind) {
    case VerdictKind::GameFiles:
        return found;
    case VerdictKind::Mismatched:
        return found + ", but " + Count(v.ImagesPastEnd, "image starts", "images start")
            + " past the end of the graphics file: the index and the graphics file may not "
              "belong together";
    case VerdictKind::NameNotText:
#ifdef _WIN32
        return "The folder's name holds unpaired UTF-16 surrogates, which are not text";
#else
        return "The folder's name is not valid UTF-8";
#endif
    case VerdictKind::FolderMissing:
        return "The folder does not exist";
    case VerdictKind::NotAFolder:
        return "This is not a folder";
    case VerdictKind::FolderUnreadable:
        return "The folder cannot be read" + reason;
    case VerdictKind::NoGameFiles:
        return "No game files: no CSG1i.DAT here, in Data or in RCTdeluxe_install/Data";
    case VerdictKind::IndexOnly:
        return "No CSG1.DAT next to the index (" + v.IndexShown + ")";
    case VerdictKind::GraphicsOnly:
        return "No CSG1i.DAT next to the graphics file (" + v.GraphicsShown + ")";
    case VerdictKind::IndexUnreadable:
        return "The index " + v.IndexShown + " cannot be read" + reason;
    case VerdictKind::GraphicsUnreadable:
        return "The graphics file " + v.GraphicsShown + " cannot be read" + reason;
    }
    // Every enumerator returns above, so only a value outside the enumeration gets here.
    return {};
}

} // namespace gamedata
