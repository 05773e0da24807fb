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
    // Creates the key file on first need. Nothing when no key can be had (the caller must
    // then not store the secret at all).
    std::optional<QString> protect(const QString &secret) const;

    enum class Status { Empty, Plain, Protected, Damaged };
    struct Opened
    {
        QString secret; // empty when Damaged
        Status status = Status::Empty;
    };
    // Reads a stored form back. A protected value that cannot be opened (wrong or missing
    // key, damaged text) comes back Damaged and empty.
    Opened unprotect(const QString &stored) const;

    static bool isProtectedForm(const QString &stored);

private:
    QString m_keyFilePath;
};

} // namespace kvx::registry
