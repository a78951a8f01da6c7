/*
 * Compares JSON trees and makes random ones, for tests that send a tree through a written form and
 * back. Same walks two trees in step and stops at the first difference, naming it by its path.
 * Generator draws from a single seeded engine: Fill adds up to five items to a container, Item
 * picks a container or a value, and containers call Fill again with one level less. A seed
 * therefore stands for a repeatable series of draws, and a new draw anywhere shifts those after
 * it.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "core/formats/SJsonValue.h"

// Tree helpers shared by the JSON form tests.
namespace JsonTrees {

// Same kinds, keys in the same order, same value types and values (floats
// exactly, the text of a string byte for byte).
inline testing::AssertionResult Same(const SJsonItem& a, const SJsonItem& b,
                                     const std::string& path = "root") {
    // The kinds are settled first, so the casts of b below can be used without a null check once
    // the cast of a has succeeded.
    if (a.GetKind() != b.GetKind()) return testing::AssertionFailure() << path << ": kinds differ";
    if (const SJsonObj* x = SJsonItem::AsObj(&a)) {
        const SJsonObj* y = SJsonItem::AsObj(&b);
        if (x->GetCount() != y->GetCount())
            return testing::AssertionFailure() << path << ": member counts differ";
        for (int p = 0; p < x->GetCount(); p++) {
            std::string key(x->GetKeyAt(p), size_t(x->GetKeyLength(p)));
            if (key != std::string(y->GetKeyAt(p), size_t(y->GetKeyLength(p))))
                return testing::AssertionFailure() << path << ": key " << p << " differs";
            // The path grows on the way down, so a difference deep in the tree is reported as, for
            // example, root.a[2].
            auto same = Same(*x->GetItemAt(p), *y->GetItemAt(p), path + "." + key);
            if (!same) return same;
        }
        return testing::AssertionSuccess();
    }
    if (const SJsonArray* x = SJsonItem::AsArray(&a)) {
        const SJsonArray* y = SJsonItem::AsArray(&b);
        if (x->GetCount() != y->GetCount())
            return testing::AssertionFailure() << path << ": item counts differ";
        for (int i = 0; i < x->GetCount(); i++) {
            auto same =
                Same(*x->GetItemAt(i), *y->GetItemAt(i), path + "[" + std::to_string(i) + "]");
            if (!same) return same;
        }
        return testing::AssertionSuccess();
    }
    const SJsonValue& x = *SJsonItem::AsValue(&a);
    const SJsonValue& y = *SJsonItem::AsValue(&b);
    bool equal = x.GetType() == y.GetType();
    if (equal) {
        switch (x.GetType()) {
        case SJsonValue::TypeString:
            // The lengths are compared as well, since a comparison of C strings alone would stop
            // at a zero byte.
            equal = x.PeekString().GetLength() == y.PeekString().GetLength() &&
                    x.PeekString().Equals(y.PeekString().GetText());
            break;
        case SJsonValue::TypeInt:
            equal = x.GetInt64() == y.GetInt64();
            break;
        case SJsonValue::TypeFloat:
            // By the rules of ==, -0.0 equals 0.0 here and a NaN differs even from itself. Tests
            // that care about those bits must compare encoded bytes.
            equal = x.GetFloat() == y.GetFloat();
            break;
        case SJsonValue::TypeBool:
            equal = x.GetBool() == y.GetBool();
            break;
        // Types without a payload, such as null, are equal as soon as their types are.
        default:
            break;
        }
    }
    if (equal) return testing::AssertionSuccess();
    return testing::AssertionFailure() << path << ": values differ (" << x.GetText().GetText()
                                       << " / " << y.GetText().GetText() << ")";
}

// Random trees whose floats survive the six decimals of the text form.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    // A text of 0 to 12 bytes from 1 to 255.
    std::string Text() {
        std::string text(m_random() % 13, ' ');
        for (char& c : text)
            c = char(1 + m_random() % 255);
        return text;
    }

    std::unique_ptr<SJsonItem> Value() {
        switch (m_random() % 6) {
        case 0:
            return std::make_unique<SJsonValue>(SString(Text()));
        case 1: {
            const int64_t edges[] = {0, -1, std::numeric_limits<int64_t>::min(),
                                     std::numeric_limits<int64_t>::max()};
            // About one integer in four is an edge value. The others are the difference of two
            // 32-bit draws, widened to signed 64 bits first so that a negative result doesn't
            // wrap.
            int64_t n = m_random() % 4 == 0 ? edges[m_random() % 4]
                                            : int64_t(m_random()) - int64_t(m_random());
            return std::make_unique<SJsonValue>(n);
        }
        // The draw becomes an int before the subtraction, giving -8000000 to 7999999. These fit
        // the 24-bit precision of a float, and dividing by 8 gives -1000000 to 999999.875 without
        // rounding.
        case 2:
            // Multiples of 1/8 below 2^20 are exact in six decimals.
            return std::make_unique<SJsonValue>(float(int(m_random() % 16000000) - 8000000) / 8);
        case 3:
            return std::make_unique<SJsonValue>(m_random() % 2 == 0);
        case 4: {
            // Null values come only from the readers.
            auto holder = std::make_unique<SJsonArray>();
            holder->Parse("[null]", nullptr);
            // The parsed null belongs to holder, which is destroyed on return, so a copy is handed
            // out.
            return holder->GetItemAt(0)->Clone();
        }
        default:
            return std::make_unique<SJsonValue>("");
        }
    }

    void Fill(SJsonObj& obj, int depth) {
        int count = int(m_random() % 6);
        for (int i = 0; i < count; i++) {
            // The index is a single digit, 0 to 4, so two keys of one call always differ in their
            // last byte. Keys set beforehand can't collide if they don't end in such a digit.
            std::string key = Text() + std::to_string(i); // unique within the object
            obj.Add(key.c_str(), Item(depth));
        }
    }

    void Fill(SJsonArray& array, int depth) {
        int count = int(m_random() % 6);
        for (int i = 0; i < count; i++)
            array.Add(Item(depth));
    }

    std::unique_ptr<SJsonItem> Item(int depth) {
        unsigned pick = m_random() % 4;
        // Half the picks are values, a quarter objects and a quarter arrays. At depth 0 only
        // values are left, which ends the recursion: Fill with depth 2 makes at most two levels of
        // containers below the one it fills.
        if (depth <= 0 || pick >= 2) return Value();
        if (pick == 0) {
            auto obj = std::make_unique<SJsonObj>();
            Fill(*obj, depth - 1);
            return obj;
        }
        auto array = std::make_unique<SJsonArray>();
        Fill(*array, depth - 1);
        return array;
    }

private:
    std::mt19937 m_random;
};

} // namespace JsonTrees
