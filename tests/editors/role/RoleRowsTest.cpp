/*
 * Compares the sheet of every role type, shown for one node with empty parameters, with a text
 * table of expected rows. ExpectedSheets reads the table once and sorts its lines into rows by
 * type, copying in the rows of named groups. A group must stand in the file before the line that
 * includes it, whereas named choice lists are looked up after reading and may stand anywhere. The
 * test then selects one node per type, reads the grid back and compares headings, row count and
 * all eight fields.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "editors/role/RoleSheetTest.h"
#include "roles/RoleTypes.h"

namespace {

// One expected row, as Rows.txt writes it.
struct EXPECTED_ROW {
    // Empty for a group row that had no heading before it; the including type then supplies one.
    std::string heading;
    std::string line; // key|label|kind|default|range|variable|data|choices
};

// A separator at the very end adds no empty part: "a;" gives one part, ";" gives one empty part
// and "" gives none. A row line that ends in '|' therefore comes out a field short.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// Strips leading spaces and keeps trailing ones, which count as part of the last field.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? "" : text.substr(first);
}

// Rows.txt read into the expected sheet of each type.
class ExpectedSheets {
public:
    explicit ExpectedSheets(const std::string& path) {
        std::ifstream file(path);
        std::string line;
        std::vector<EXPECTED_ROW>* target = nullptr;
        std::string heading;
        while (std::getline(file, line)) {
            if (line.empty() || line[0] == '#') continue;
            if (line.rfind("set ", 0) == 0) {
                // For "set X = a;b" the separator is found at 5, so the name is the one character
                // from 4 and the list starts at 8.
                const size_t equals = line.find(" = ");
                sets[line.substr(4, equals - 4)] = line.substr(equals + 3);
            } else if (line.rfind("group ", 0) == 0) {
                // The pointer stays good while more groups and types are added, because a std::map
                // does not move its values.
                target = &groups[line.substr(6)];
                heading.clear();
            } else if (line == "end") {
                target = nullptr;
            } else if (line.rfind("type ", 0) == 0) {
                // The number is hexadecimal: "type 30f" fills the rows of 0x30F.
                target = &types[std::stoi(line.substr(5), nullptr, 16)];
                heading.clear();
            } else if (line[0] == '+') {
                // Rows of a group without a heading of its own stand under the current one.
                for (const EXPECTED_ROW& row : groups[line.substr(1)])
                    target->push_back({row.heading.empty() ? heading : row.heading, row.line});
                // Rows that follow the group continue under the heading of the last row so far. A
                // '+' line needs an open group or type, since target is used here without a test.
                heading = target->empty() ? heading : target->back().heading;
            } else if (line[0] != ' ') {
                // Reached after all keywords were ruled out, so a heading cannot begin with a word
                // like "type " or be just "end".
                heading = line;
            } else if (target) {
                target->push_back({heading, Trim(line)});
            }
        }
    }
    // The choices of a field: "-" none, "=set" a named list, else ';'-separated.
    std::vector<std::string> Choices(const std::string& field) const {
        if (field == "-") return {};
        // An unknown set name throws from at(), so a misspelt one stops the test instead of
        // passing as an empty list.
        const std::string list = field[0] == '=' ? sets.at(field.substr(1)) : field;
        return Split(list, ';');
    }

    std::map<int, std::vector<EXPECTED_ROW>> types;

private:
    std::map<std::string, std::string> sets;
    std::map<std::string, std::vector<EXPECTED_ROW>> groups;
};

std::string NodeName(int type) {
    char name[16];
    snprintf(name, sizeof name, "N%x", type);
    return name;
}

} // namespace

TEST_F(RoleSheetTest, EveryTypeAloneShowsTheRowsOfItsTable) {
    const ExpectedSheets expected(TestDataPath("role/Rows.txt"));
    // Equal counts together with the lookup in the loop leave no room for a type in the file that
    // the program does not list.
    ASSERT_EQ(expected.types.size(), size_t(kRoleTypeCount));
    for (const ROLE_TYPE& type : GetRoleTypes()) {
        SCOPED_TRACE(NodeName(type.id));
        ASSERT_TRUE(expected.types.count(type.id));
        Select({Node(type.id, NodeName(type.id).c_str())});
        const std::vector<SHEET_ROW> rows = ReadSheet();
        const std::vector<EXPECTED_ROW>& wanted = expected.types.at(type.id);
        // Neighbouring rows with the same heading count as one, so a heading in the grid without
        // any rows makes the comparison fail.
        std::vector<std::string> headings;
        for (const EXPECTED_ROW& row : wanted)
            if (headings.empty() || headings.back() != row.heading) headings.push_back(row.heading);
        EXPECT_EQ(Headings(), headings);
        ASSERT_EQ(rows.size(), wanted.size());
        for (size_t i = 0; i < rows.size(); i++) {
            const std::vector<std::string> fields = Split(wanted[i].line, '|');
            // Checked before the fields are indexed, so a malformed line stops the test with its
            // text.
            ASSERT_EQ(fields.size(), 8u) << wanted[i].line;
            SCOPED_TRACE(wanted[i].line);
            const SHEET_ROW& row = rows[i];
            EXPECT_EQ(row.heading, wanted[i].heading);
            EXPECT_EQ(row.key, fields[0]);
            EXPECT_EQ(row.label, fields[1]);
            EXPECT_EQ(row.kind, fields[2]);
            EXPECT_EQ(row.defaultValue, fields[3]);
            EXPECT_EQ(row.range, fields[4]);
            EXPECT_EQ(row.variable, fields[5] == "var");
            EXPECT_EQ(row.data, fields[6] == "type" ? type.id : 0);
            EXPECT_EQ(row.choices, expected.Choices(fields[7]));
        }
    }
}
