#pragma once

#include "platform/settingsstore.h"

// The settings store in the registry below HKEY_CURRENT_USER. A string value is REG_SZ; a
// value of another type, or one of more than a few KiB, is there but unreadable, as on the
// systems without a registry.
class WinSettingsStore final : public SettingsStore
{
public:
    // Key paths are taken below rootKey, a key of HKEY_CURRENT_USER ("" for the root itself),
    // so that a test can keep to a key of its own.
    explicit WinSettingsStore(const QString &rootKey = QString());

    std::unique_ptr<SettingsKey> createKey(const QString &path) override;
    std::unique_ptr<SettingsKey> openKey(const QString &path) override;

private:
    QString m_root;
};
