#pragma once
#include <memory>

#include "core/disk/SDll.h"
#include "core/text/SString.h"

// The client of the optional text-AI plug-in "ai.so" in the program's folder. The
// plug-in is loaded at the first question, given the model name and the service
// key of the preferences, and asked one instruction and text at a time; its key
// goes to the plug-in alone. One thread at a time may use the client.
class PAi {
public:
    // The reply buffer's size, its final zero included.
    static constexpr int kReplySize = 100000;

    PAi() = default;
    virtual ~PAi();
    PAi(const PAi&) = delete;
    PAi& operator=(const PAi&) = delete;

    // Loads and initialises the plug-in unless it is loaded; true when it is. A file
    // that its group or others may write is refused, as is one that lacks an entry;
    // the next call tries again.
    bool Init();
    // When loaded, hands the plug-in the preference "openai_model" (an empty one too);
    // answers whether it did.
    bool ApplyModel();
    // When loaded and the preference "openai_key" is not empty, hands it to the plug-in
    // and answers true.
    bool ApplyKey();
    // One question; on true the reply holds the answer, converted from UTF-8. Null
    // texts count as empty.
    bool Ask(const char* instruction, const char* text, SString& reply);

    bool IsLoaded() const { return m_loaded; }
    // Forgets the plug-in: the shell's shutdown, before the library goes.
    void Release();

private:
    // The plug-in's entries; results other than the answer's are not used.
    using INITPROC = int (*)();
    using SETTEXTPROC = int (*)(const char*);
    using ASKPROC = bool (*)(char* reply, const char* instruction, const char* text);

    bool m_loaded = false;
    SDll m_library;
    std::unique_ptr<char[]> m_reply;
    INITPROC m_init = nullptr;
    SETTEXTPROC m_setModel = nullptr;
    SETTEXTPROC m_setKey = nullptr;
    ASKPROC m_ask = nullptr;
};
