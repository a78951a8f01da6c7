#pragma once
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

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
