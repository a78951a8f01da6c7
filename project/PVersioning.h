#pragma once
#include "core/formats/Forward.h"
#include "project/Forward.h"

// Brings a parsed project document of an older format version up to the
// current one, or refuses it with a message to the author.
class PVersioning {
public:
    static constexpr int kCurrentVersion = 15;

    explicit PVersioning(PProjectModel& model) : m_model(model) {}
    virtual ~PVersioning() = default;

    // True when the document is at the current version. Versions below 2 are too
    // old, 13 and above the current one too new: both are refused with a message
    // and the product's web site. Older formats are not converted yet: they are
    // refused without a message and their file is left as it was.
    bool UpgradeProject(int version, const char* projectFile, SJsonObj* document);

private:
    PProjectModel& m_model;
};
