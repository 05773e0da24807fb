#pragma once
// Protects the settings' secrets (passcodes, passwords) for the current user: libsodium's
// secretbox with a random nonce per value and a per-user key file of mode 0600 beside the
// store. The stored form is "enc:" followed by base64 of nonce and cipher text; any other
// stored text is a plain secret from an older store. Never logs or reports a secret.
// UI thread (and prefwipe).
#include "platform/registry/settings_path.h"

#include <QString>
#include <optional>

namespace kvx::registry {

class SecretBox
{
public:
    explicit SecretBox(QString keyFilePath = secretKeyFilePath());

    const QString &keyFilePath() const { return m_keyFilePath; }

    // The stored form of `secret`: empty for an empty secret, otherwise the protected text.
    // Creates the key file on first need and replaces a damaged one (wrong size). Nothing
    // when no key can be had, a key file that exists but cannot be read included: that one
    // is never replaced, since the stored secrets may open again once it can be read. The
    // caller then must not store the secret at all.
    std::optional<QString> protect(const QString &secret) const;

    enum class Status { Empty, Plain, Protected, Damaged };
    struct Opened
    {
        QString secret; // empty when Damaged
        Status status = Status::Empty;
        // Why a Damaged value could not be opened, for the operator (never the value), and
        // whether the key file rather than the value is at fault.
        QString problem;
        bool keyFault = false;
    };
    // Reads a stored form back. A protected value that cannot be opened (wrong, missing or
    // unreadable key, damaged text) comes back Damaged and empty, with the reason. A key
    // file's own problem is given once per run and file: the caller reports it, and
    // protect() does not report it again.
    Opened unprotect(const QString &stored) const;

    static bool isProtectedForm(const QString &stored);

private:
    QString m_keyFilePath;
};

} // namespace kvx::registry
