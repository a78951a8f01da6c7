#pragma once
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

// While it lives the calling thread, and every thread it starts meanwhile, is
// held to the permission bits of files and folders, root included: the
// capabilities that pass over them leave its effective set. A user without
// them is not changed.
class PermissionsHold {
public:
    PermissionsHold() {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_old) != 0) return;
        __user_cap_data_struct held[2] = {m_old[0], m_old[1]};
        held[0].effective &= ~kPassOver;
        held[0].inheritable &= ~kPassOver;
        m_changed = syscall(SYS_capset, &m_header, held) == 0;
    }
    ~PermissionsHold() {
        if (m_changed) syscall(SYS_capset, &m_header, m_old);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;

private:
    static constexpr unsigned kPassOver = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_old[2]{};
    bool m_changed = false;
};

// Runs the work on a thread of its own that is held as PermissionsHold holds one, and
// so is every program it starts: the capabilities leave that thread's bounding set
// too, from which a program started by root would take them back. The thread ends
// with the work.
template <class WORK> void RunHeldToPermissions(WORK&& work) {
    std::thread held([&work] {
        for (unsigned capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
        const PermissionsHold hold;
        work();
    });
    held.join();
}
