// The protocol-buffer transcoder over any text: the compiler's raw-decode form
// turned back into the wire format.

#include <cstdint>

#include "FuzzCheck.h"
#include "FuzzCoreRecords.h"
#include "FuzzMem.h"
#include "core/formats/SProtobuf.h"
#include "core/io/SMem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetUpCoreRecords();
    if (size > 1 << 20) return 0;
    SMem text;
    FillMem(text, data, size);
    SMem output;
    SProtobuf transcoder;
    if (!transcoder.TextToBinary(&text, &output))
        FuzzCheck(output.GetSize() == 0, "a refused text writes nothing");
    return 0;
}
