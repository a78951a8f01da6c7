/*
 * Reads a help text into bullets and splits a bullet's syntax into words. ReadHelpBullets drops
 * empty lines, picks those that begin with the bullet character and takes the line after each as
 * its description; GetTokens works later from the stored syntax.
 */
#include "script/HELP_BULLET.h"

#include "script/ScriptText.h"

namespace {

// The text's lines that are not empty.
std::vector<std::string_view> SplitNonEmptyLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    // Runs one step past the end to close a last line that has no break. The empty piece inside
    // "\r\n" is dropped.
    for (size_t i = 0; i <= text.size(); i++) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        if (i > start) lines.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return lines;
}

} // namespace

// The tokens are views into syntax and last only while this bullet lives and its syntax is
// unchanged.
std::vector<std::string_view> HELP_BULLET::GetTokens() const {
    std::vector<std::string_view> tokens;
    std::string_view text(syntax.GetText(), size_t(syntax.GetLength()));
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i < text.size() && !IsScriptBlank(text[i])) continue;
        if (i > start) tokens.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return tokens;
}

std::vector<HELP_BULLET> ReadHelpBullets(const SString& text) {
    std::vector<HELP_BULLET> bullets;
    const std::vector<std::string_view> lines =
        SplitNonEmptyLines({text.GetText(), size_t(text.GetLength())});
    for (size_t i = 0; i < lines.size(); i++) {
        std::string_view line = lines[i];
        if (line.front() != HELP_BULLET::kBullet) continue;
        // Skips the bullet and the character after it; a shorter line gives an empty name and
        // syntax.
        std::string_view syntax = line.size() > 2 ? line.substr(2) : std::string_view();
        size_t blank = 0;
        while (blank < syntax.size() && !IsScriptBlank(syntax[blank]))
            blank++;
        HELP_BULLET bullet;
        bullet.name = MakeText(syntax.substr(0, blank));
        bullet.syntax = MakeText(syntax);
        if (i + 1 < lines.size()) bullet.description = MakeText(lines[i + 1]);
        bullets.push_back(std::move(bullet));
    }
    return bullets;
}
