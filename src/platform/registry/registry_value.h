#pragma once
// One named value of a registry key: REG_SZ text or a REG_DWORD number. Plain data.
#include <QString>
#include <QtGlobal>

namespace kvx::registry {

enum class ValueType { Sz, Dword };

struct RegistryValue
{
    QString name;
    ValueType type = ValueType::Sz;
    QString text; // REG_SZ data, without the terminating NUL
    quint32 dword = 0; // REG_DWORD data

    bool operator==(const RegistryValue &) const = default;
};

} // namespace kvx::registry
