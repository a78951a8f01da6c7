#pragma once
#include <array>
#include <memory>
#include <utility>

// The undo stack of a view: up to 128 records, the oldest dropped first, with a
// top that moves down on undo and up on redo. A record that joins the previous
// one (its JoinsPrevious) is undone and redone together with it.
template <class RECORD> class UndoStack {
public:
    static constexpr int kDepth = 128;

    int GetTop() const { return m_top; }
    RECORD* GetAt(int slot) const {
        return slot >= 0 && slot < kDepth ? m_slots[slot].get() : nullptr;
    }

    // Drops every record.
    void Clear() {
        for (auto& slot : m_slots)
            slot.reset();
        m_top = -1;
    }

    // Drops the records above the top, then puts the record on it.
    void Push(std::unique_ptr<RECORD> record) {
        if (!record) return;
        for (int i = m_top + 1; i < kDepth && m_slots[i]; i++)
            m_slots[i].reset();
        if (m_top == kDepth - 1) {
            for (int i = 0; i + 1 < kDepth; i++)
                m_slots[i] = std::move(m_slots[i + 1]);
            m_slots[m_top] = std::move(record);
            return;
        }
        m_slots[++m_top] = std::move(record);
    }

    // True while a record applies: edits then record nothing.
    bool IsApplying() const { return m_applying; }

    // A record that fails stops the step with the top where it was.
    bool Undo() {
        bool changed = false;
        while (m_top >= 0) {
            RECORD& record = *m_slots[m_top];
            if (!Apply(record, /*redo=*/false)) return false;
            m_top--;
            changed = true;
            if (!record.JoinsPrevious()) break;
        }
        return changed;
    }
    bool Redo() {
        bool changed = false;
        while (m_top + 1 < kDepth && m_slots[m_top + 1]) {
            if (!Apply(*m_slots[m_top + 1], /*redo=*/true)) return false;
            m_top++;
            changed = true;
            RECORD* next = GetAt(m_top + 1);
            if (!next || !next->JoinsPrevious()) break;
        }
        return changed;
    }

private:
    bool Apply(RECORD& record, bool redo) {
        m_applying = true;
        bool done = redo ? record.Redo() : record.Undo();
        m_applying = false;
        return done;
    }

    std::array<std::unique_ptr<RECORD>, kDepth> m_slots;
    int m_top = -1;
    bool m_applying = false;
};
