#pragma once
// Brisko's settings object.

#include "settings/RegSetEx.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <variant>

// The settings: built with their defaults; Load and Save read and write the eleven stored values
// under the current user's key "SOFTWARE\Tarvane Computing\Brisko\1.1". ShowInfoPanel is never stored.
class TConfig {
public:
    TConfig();
    TConfig(const TConfig&) = delete;
    TConfig& operator=(const TConfig&) = delete;

    bool Load();
    bool Save();
    // Copies the ten settings that the configuration dialog edits.
    void Assign(const TConfig& source);

    TRegSetEx RegSet;
    bool SpecifyOutputFolder = false;
    bool OpenOutputFolder = true;
    QString OutputFolder;
    QString FavoriteBrowsFolder;
    bool NormalizeVolume = false;
    int32_t NormalizeFactor = 100;
    bool OverwritePrompt = true;
    bool ShowErrorMessage = true;
    bool PlaySound = false;
    bool PromptCheckOption = false;
    bool ShowInfoPanel = false; // never stored
    QString LastOpenFolder;

private:
    struct StoredField {
        const char* name;
        std::variant<bool TConfig::*, int32_t TConfig::*, QString TConfig::*> member;
    };
    static const std::array<StoredField, 11> StoredFields;
};

// The program's one live settings object: created and loaded by the main window at its first show,
// saved when it closes, released with it.
extern std::unique_ptr<TConfig> Config;
