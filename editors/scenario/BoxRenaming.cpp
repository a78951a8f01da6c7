/*
 * Works out what a group of box names has in common and previews their names after a change to the
 * shared part. A name is read as '#', a chapter number, '_', sequence words and a remainder, as in
 * "#3_intro_a". AnalyseBoxNames runs first and returns the common chapter and sequence with the
 * prefix length of each name; PreviewBoxNames then puts a new prefix before what follows. Both
 * calls need the same names in the same order, because prefix lengths are matched by index.
 */
#include "editors/scenario/BoxRenaming.h"

#include <algorithm>
#include <climits>
#include <string>

#include "project/NameConverters.h"

namespace {

constexpr char kSeparator = '_';
constexpr char kReferenceMark = '#';

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return SString(a).Compare(SString(b), /*caseSensitive=*/false) == 0;
}

// An optional sign and the leading digits; 0 without digits or past the int range.
int ReadChapter(const std::string& text) {
    size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) at++;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; at++) {
        value = value * 10 + (text[at] - '0');
        // Tested after each digit, so value cannot overflow long long however many digits follow.
        // The sign is not applied yet, so "-2147483648" gives 0 too.
        if (value > INT_MAX) return 0;
    }
    return int(negative ? -value : value);
}

// Empty pieces are kept: "a__b" gives "a", "" and "b", and an empty text gives one empty word, so
// the result always has an element.
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(kSeparator, start);
        words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return words;
        start = end + 1;
    }
}

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == kSeparator;
}

} // namespace

// For "#3_intro_a" and "#3_intro_b" the chapter is 3 and the prefixes first become 3. The word
// lists share "intro", which adds 5 + 1, so both prefixes end at 9 and leave "a" and "b".
RENAME_FIELDS AnalyseBoxNames(const SStringArray& names) {
    RENAME_FIELDS fields;
    const int count = names.GetCount();
    std::vector<std::string> texts;
    for (int i = 0; i < count; i++)
        texts.emplace_back(names.GetAt(i).GetText());
    // Starts past the '#'; an empty name keeps 0 so that substr stays within it.
    std::vector<size_t> prefixes(texts.size(), 0);
    for (size_t i = 0; i < texts.size(); i++)
        prefixes[i] = std::min<size_t>(1, texts[i].size());

    int chapter = 0;
    bool shared = !texts.empty();
    for (size_t i = 0; i < texts.size() && shared; i++) {
        const std::string& text = texts[i];
        const std::string part = text.size() > 1 ? text.substr(1, text.find(kSeparator, 1) - 1)
                                                 : std::string();
        const int read = ReadChapter(part);
        if (i == 0) chapter = read;
        // 0 stands for no number, so a chapter 0 is never shared. One name that differs ends the
        // loop and drops the chapter for all.
        shared = read != 0 && read == chapter;
    }
    if (shared) {
        fields.chapter = SString(std::to_string(chapter));
        // The name's own text is skipped, leading zeros and trailing letters too.
        for (size_t i = 0; i < texts.size(); i++) {
            const size_t separator = texts[i].find(kSeparator, 1);
            prefixes[i] = separator == std::string::npos ? texts[i].size() : separator + 1;
        }
    }

    std::vector<std::string> common;
    for (size_t i = 0; i < texts.size(); i++) {
        const std::vector<std::string> words = SplitWords(texts[i].substr(prefixes[i]));
        if (i == 0) {
            common = words;
        } else {
            size_t kept = 0;
            while (kept < common.size() && kept < words.size() &&
                   SameIgnoringCase(common[kept], words[kept]))
                kept++;
            common.resize(kept);
        }
        // An empty word is no sequence word: "#3__a" and "#3_a_" keep their "_".
        const auto empty = std::find(common.begin(), common.end(), std::string());
        // Cuts at the first empty word, dropping any words after it; without one, erase gets an
        // empty range and changes nothing.
        common.erase(empty, common.end());
        if (common.empty()) break;
    }
    if (!common.empty()) {
        std::string joined;
        for (const std::string& word : common) {
            if (!joined.empty()) joined += kSeparator;
            joined += word;
        }
        fields.sequence = SString(joined);
        // The + 1 is the '_' after the sequence. A name that ends with the sequence has none, so
        // the length is capped: "#3_a" alone gives 3 + 1 + 1 = 5, held to 4.
        for (size_t i = 0; i < texts.size(); i++)
            prefixes[i] = std::min(texts[i].size(), prefixes[i] + joined.size() + 1);
    }
    for (size_t prefix : prefixes)
        fields.prefixLengths.push_back(int(prefix));
    return fields;
}

// Accents are removed before the filter, which would otherwise drop the accented letters whole.
// "_my intro_" becomes "myintro".
SString CleanSequence(const SString& text) {
    SString unaccented = text;
    unaccented.RemoveAccents();
    std::string cleaned;
    for (const char* c = unaccented.GetText(); *c; c++)
        if (IsNameCharacter(*c)) cleaned += *c;
    if (!cleaned.empty() && cleaned.front() == kSeparator) cleaned.erase(0, 1);
    // Tests for empty again, because a text of just "_" was used up by the line before.
    if (!cleaned.empty() && cleaned.back() == kSeparator) cleaned.pop_back();
    return SString(cleaned);
}

RENAME_PREVIEW PreviewBoxNames(const SStringArray& names, const RENAME_FIELDS& analysed,
                               const SString& chapter, const SString& sequence,
                               const std::function<bool(const char*)>& isTaken) {
    RENAME_PREVIEW preview;
    // With both fields as analysed the names stay exactly as they are; rebuilding would turn
    // "#03_a" into "#3_a".
    const bool untouched = chapter.Compare(analysed.chapter) == 0 &&
                           sequence.Compare(analysed.sequence) == 0;
    std::string prefix(1, kReferenceMark);
    if (!chapter.IsEmpty()) prefix += std::string(chapter.GetText()) + kSeparator;
    const SString cleaned = CleanSequence(sequence);
    if (!cleaned.IsEmpty()) prefix += std::string(cleaned.GetText()) + kSeparator;

    std::vector<std::string> newNames;
    for (int i = 0; i < names.GetCount(); i++) {
        const std::string old = names.GetAt(i).GetText();
        if (untouched) {
            newNames.push_back(old);
            continue;
        }
        const size_t skipped =
            i < int(analysed.prefixLengths.size()) ? size_t(analysed.prefixLengths[size_t(i)]) : 0;
        // The cap keeps substr from throwing when the prefix length exceeds the name.
        std::string name = prefix + old.substr(std::min(skipped, old.size()));
        // Removes the '_' left when nothing follows the prefix: "#3_intro_" becomes "#3_intro".
        // The '#' guarantees that back() has a character.
        if (name.back() == kSeparator) name.pop_back();
        newNames.push_back(std::move(name));
    }
    for (size_t i = 0; i < newNames.size(); i++) {
        RENAME_ROW row;
        row.name = SString(newNames[i]);
        // A name that is unchanged, or differs only in letter case, is neither checked nor marked.
        if (!SameIgnoringCase(newNames[i], names.GetAt(int(i)).GetText())) {
            bool bad = !IsBoxReference(newNames[i].c_str()) ||
                       (isTaken && isTaken(newNames[i].c_str()));
            // Compares with all the new names, unchanged ones included, so two boxes of the group
            // cannot end up with the same name unnoticed.
            for (size_t j = 0; j < newNames.size() && !bad; j++)
                bad = j != i && SameIgnoringCase(newNames[i], newNames[j]);
            row.mark = bad ? kRenameMarkBad : kRenameMarkGood;
            preview.error = preview.error || bad;
        }
        preview.rows.push_back(std::move(row));
    }
    return preview;
}
