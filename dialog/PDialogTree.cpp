#include "dialog/PDialogTree.h"

#include <algorithm>
#include <climits>

#include "core/disk/SDisk.h"
#include "core/formats/SJsonArray.h"
#include "core/formats/SJsonObj.h"
#include "dialog/BoxWalk.h"
#include "dialog/DialogBox.h"
#include "project/DocumentReads.h"
#include "project/LANGUAGE.h"
#include "project/PProjectModel.h"
#include "project/VoiceFileName.h"

PDialogTree::PDialogTree(const PProjectModel& project) : m_project(project) {}

void PDialogTree::SetHost(PDialogTreeHost* host) {
    m_host = host ? host : &m_quietHost;
}

bool PDialogTree::Load(SJsonObj* asset) {
    if (!asset) return false;
    Reset();
    m_dialog = asset->GetObj("dialog");
    m_assetName = ReadString(asset, "uid");
    m_nextId = std::max(m_dialog->GetInt("nextID"), 1);
    m_root = m_dialog->GetObj("sentence");
    // A counter missing, not a number or stale would hand out ids boxes hold.
    WalkBoxes(m_root, [this](SJsonObj* box, const BOX_PLACE&) {
        if (const int id = GetBoxId(box); id >= m_nextId) m_nextId = id < INT_MAX ? id + 1 : id;
        return true;
    });
    PruneRecentSpeakers();
    return true;
}

void PDialogTree::Save() {
    if (m_dialog) m_dialog->SetInt("nextID", m_nextId);
}

void PDialogTree::Reset() {
    m_dialog = nullptr;
    m_assetName = SString();
    m_nextId = 1;
    m_root = nullptr;
    m_mainBox = nullptr;
    m_selection.clear();
    m_selected.clear();
    m_host->OnTreeReset();
}

bool PDialogTree::FindPlace(const SJsonObj* box, BOX_PLACE& place) const {
    if (!box) return false;
    return !WalkBoxes(m_root, [&](SJsonObj* candidate, const BOX_PLACE& at) {
        if (candidate != box) return true;
        place = at;
        return false;
    });
}

int PDialogTree::GetLevel(const SJsonObj* box) const {
    if (box && box == m_root) return 0;
    BOX_PLACE place;
    return FindPlace(box, place) ? place.level : -1;
}

SJsonObj* PDialogTree::FindBoxById(int id) const {
    SJsonObj* found = nullptr;
    WalkBoxes(m_root, [&](SJsonObj* box, const BOX_PLACE&) {
        if (GetBoxId(box) == id) found = box;
        return !found;
    });
    return found;
}

SJsonObj* PDialogTree::NewBox(SJsonObj* parent, bool choice) {
    SJsonObj* holder = parent ? parent : m_root;
    const int level = GetLevel(holder);
    if (level < 0 || level >= kMaxBoxLevel || m_nextId == INT_MAX) return nullptr;
    SJsonObj* box = holder->GetArray("sentences")->AddObj(-1);
    box->SetInt("id", m_nextId++);
    box->SetBool("choice", choice);
    m_host->OnModified();
    m_host->OnBoxAdded(box);
    return box;
}

void PDialogTree::NewRecentSpeakerBox() {
    if (m_recentSpeakers.GetCount() == 0) return;
    SJsonObj* box = NewBox(m_mainBox, /*choice=*/false);
    SetSpeaker(box, m_recentSpeakers.GetFirst(), /*refresh=*/true);
}

bool PDialogTree::SetSpeaker(SJsonObj* box, const SString& name, bool refresh) {
    if (IsChoiceBox(box) || !IsSpeakerName(name) || GetLevel(box) < 1) return false;
    box->SetString("speaker", name);
    box->SetString("anim", "");
    if (!name.IsEmpty()) {
        AddRecentSpeaker(name);
        m_host->OnAddSpeaker(name);
    }
    if (refresh) {
        m_host->OnRefreshSheet();
        m_host->OnModified();
        m_host->OnRepaint();
    }
    return true;
}

void PDialogTree::AddRecentSpeaker(const SString& name) {
    const int found = m_recentSpeakers.Find(name.GetText());
    if (found >= 0)
        m_recentSpeakers.MoveToFront(found);
    else
        m_recentSpeakers.Add(name.GetText(), 0);
}

void PDialogTree::PruneRecentSpeakers() {
    for (int i = m_recentSpeakers.GetCount() - 1; i >= 0; i--) {
        const SString& name = m_recentSpeakers.GetAt(i);
        if (name.Compare(kVoiceOver, /*caseSensitive=*/false) != 0 &&
            !m_project.FindAsset(name.GetText()))
            m_recentSpeakers.DeleteAt(i);
    }
}

bool PDialogTree::PlaySentence(const SJsonObj* box, const LANGUAGE* language, SString& path) const {
    const SString folder = m_project.GetAssetVoiceFolder(m_assetName.GetText());
    if (!box || folder.IsEmpty()) return false;
    const LANGUAGE none;
    const SString base = folder + GetVoiceFileName(language ? *language : none, GetBoxId(box));
    const SString file =
        SDisk().FileExists((base + ".ogg").GetText()) ? base + ".ogg" : base + ".mp3";
    const SString projectFolder = m_project.GetProjectFolder();
    path = file.Mid(projectFolder.GetLength());
    return true;
}
