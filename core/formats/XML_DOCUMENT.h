#pragma once
#include "core/formats/SXmlItem.h"
#include "core/io/Forward.h"
#include "core/text/SString.h"

// An XML document read from a stream. It reads a subset of XML: elements,
// attributes with double-quoted values, and text; declarations, comments,
// document types and CDATA sections are skipped. Texts keep the document's
// bytes (UTF-8) with the predefined entities and character references decoded.
struct XML_DOCUMENT {
    SString version = "1.0";
    SString encoding = "UTF-8";
    SXmlItem root{nullptr, ""};

    // Empties the root and names it; a name that is not letters, digits and
    // '_' gives "xml".
    void Reset(const char* rootName);
    // Reads from the stream's position. True only when the root element was
    // read whole; on false the elements read so far stay.
    bool Parse(SStream* stream);

private:
    class Parser;
};
