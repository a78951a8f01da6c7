#include "project/PVersioning.h"

#include "project/PProjectModel.h"

namespace {

constexpr int kOldestVersion = 2;
constexpr int kMissingVersion = 13;
constexpr const char* kProductWebSite = "https://www.varnokstudio.com/";

} // namespace

bool PVersioning::UpgradeProject(int version, const char*, SJsonObj*) {
    if (version < kOldestVersion) {
        m_model.ShowMessage("This project version is too old");
        m_model.OpenWebSite(kProductWebSite);
        return false;
    }
    if (version == kCurrentVersion) return true;
    if (version == kMissingVersion || version > kCurrentVersion) {
        m_model.ShowMessage("Please install the latest version");
        m_model.OpenWebSite(kProductWebSite);
        return false;
    }
    // FIXME: convert versions 2 to 12 and 14 through the upgrade chain.
    return false;
}
