#pragma once
#include "core/io/SMem.h"
#include "core/io/SStream.h"
#include "core/text/SUniString.h"

// A stream that is not a memory stream, standing in for a file: its bytes are
// kept in memory, and it can be made to run out of room like a full disk.
class FileLikeStream : public SStream {
public:
    FileLikeStream() : SStream(/*isMem=*/false) {}

    SMem data;
    int room = -1; // bytes that writes may still add; < 0 means no limit

    bool IsOpen() const override { return data.IsOpen(); }
    void Close() override { data.Close(); }
    int WriteReversed(const void* b, int n) override { return data.WriteReversed(b, Fit(n)); }
    int WriteString(const char* t, int n) override { return data.WriteString(t, n); }
    int WriteData(const void* b, int n) override { return data.WriteData(b, Fit(n)); }
    int WriteWide(const char16_t* t, int n) override { return data.WriteWide(t, n); }
    int WriteLine(const char* t) override { return data.WriteLine(t); }
    SString ReadString(int n) override { return data.ReadString(n); }
    int ReadData(void* b, int n) override { return data.ReadData(b, n); }
    SUniString ReadWide(int n) override { return data.ReadWide(n); }
    SString ReadLine(bool k, int m, bool* f) override { return data.ReadLine(k, m, f); }
    SString ReadStringZ(bool k) override { return data.ReadStringZ(k); }
    int Seek(int p) override { return data.Seek(p); }
    int Tell() const override { return data.Tell(); }
    bool SetSize(int n) override { return data.SetSize(n); }
    int GetSize() const override { return data.GetSize(); }
    bool IsEnd() const override { return data.IsEnd(); }
    int FindData(const void* b, int n, bool a) override { return data.FindData(b, n, a); }

private:
    int Fit(int n) {
        if (room < 0) return n;
        if (n > room) n = room;
        room -= n;
        return n;
    }
};
