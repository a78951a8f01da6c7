#pragma once
#include <gtest/gtest.h>

// A value that keeps count of how many of its kind are alive, so that container
// tests can check that every construction is matched by one destruction.
class Counted {
public:
    static inline int Live = 0;

    Counted() { Live++; }
    explicit Counted(int value) : m_value(value) { Live++; }
    Counted(const Counted& other) : m_value(other.m_value) { Live++; }
    Counted& operator=(const Counted& other) = default;
    virtual ~Counted() { Live--; }

    int GetValue() const { return m_value; }

    friend bool operator==(const Counted& a, const Counted& b) { return a.m_value == b.m_value; }
    friend bool operator<(const Counted& a, const Counted& b) { return a.m_value < b.m_value; }

private:
    int m_value = 0;
};

// Fails a test that leaves a Counted alive or destroys one twice.
class CountedTest : public testing::Test {
protected:
    void SetUp() override { m_liveAtStart = Counted::Live; }
    void TearDown() override {
        EXPECT_EQ(Counted::Live, m_liveAtStart) << "constructions and destructions differ";
    }

private:
    int m_liveAtStart = 0;
};
