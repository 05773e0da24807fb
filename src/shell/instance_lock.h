#pragma once
// Tells whether another copy of the program is running, through a lock file that the
// first copy holds for its whole run. A lock left by a copy that died is taken over.
// UI thread only.
#include <QString>
#include <memory>

class QLockFile;

namespace kvx {

class InstanceLock
{
public:
    // `path` names the lock file; the default lies in $XDG_RUNTIME_DIR (else the temporary
    // folder) and is per user.
    explicit InstanceLock(QString path = defaultPath());
    ~InstanceLock();

    // Takes the lock; false when a running copy holds it. Takes it at most once.
    bool acquire();
    bool held() const;
    QString path() const { return m_path; }

    static QString defaultPath();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace kvx
