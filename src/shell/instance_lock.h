#pragma once
// Tells whether another copy of the program is running, through a lock file that the
// first copy holds for its whole run. A lock left by a copy that died is taken over.
// UI thread only (the worker that `acquireAhead` starts is joined before the lock is used).
#include <QString>
#include <future>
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

    // Starts taking the lock on a worker thread: the lock file is written and synced to
    // disk meanwhile, off the start-up's way. `acquire` then waits for the answer. May be
    // called before the Qt application exists: the calling thread stays Qt's main thread.
    void acquireAhead();
    // Takes the lock; false when a running copy holds it. Takes it at most once.
    bool acquire();
    bool held() const;
    QString path() const { return m_path; }

    static QString defaultPath();

private:
    bool take();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
    std::future<bool> m_ahead; // the worker's answer, until `acquire` reads it
};

} // namespace kvx
