#pragma once

// While one of these lives, the process may map only `extra` bytes more than it has mapped
// now, so the next large allocation fails as it would on a machine without the memory. Under
// AddressSanitizer, which maps its shadow memory up front, no limit is set (active() is false).

#include <QFile>
#include <sys/resource.h>

class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(unsigned long long extra) {
#if defined(__SANITIZE_ADDRESS__)
        (void)extra;
#else
        const unsigned long long mapped = mappedBytes();
        if (mapped == 0 || getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        rlimit limited = m_saved;
        limited.rlim_cur = rlim_t(mapped + extra);
        m_active = setrlimit(RLIMIT_AS, &limited) == 0;
#endif
    }
    ~AddressSpaceLimit() {
        if (m_active)
            setrlimit(RLIMIT_AS, &m_saved);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    bool active() const {
        return m_active;
    }

private:
    static unsigned long long mappedBytes() {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toULongLong() * 1024;
        }
        return 0;
    }

    rlimit m_saved{};
    bool m_active = false;
};
