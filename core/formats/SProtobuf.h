#pragma once
#include <cstdint>
#include <memory>

#include "core/io/Forward.h"

// Turns the text that the protocol-buffer compiler prints in its raw-decode
// mode (field numbers, no names) back into the binary wire format.
class SProtobuf {
public:
    SProtobuf();
    ~SProtobuf();
    SProtobuf(const SProtobuf&) = delete;
    SProtobuf& operator=(const SProtobuf&) = delete;

    // Reads the whole text, then writes the message at the output's position.
    // False when a line cannot be parsed (nothing is written then), when a
    // stream is null, or when not every byte could be written.
    bool TextToBinary(SStream* text, SStream* output);

private:
    struct _SItem;
    class SItemArray;

    // False on a line that cannot be parsed; a '}' line ends the array.
    bool ParseText(SStream* text, SItemArray* items, int depth);
    void WriteItems(SStream* output, const SItemArray& items);
    static int64_t GetItemsSize(const SItemArray& items);

    std::unique_ptr<SItemArray> m_root; // the message being transcoded
};
