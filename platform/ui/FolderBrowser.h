#pragma once
// The desktop's folder chooser, modal over the whole program. Tests install a chooser that answers
// in place of a person.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace folderbrowser {

// Shows `title` above the folders, starting at the user's top level (the home folder), file-system
// folders only. Returns the chosen folder's path in native form, or nothing when cancelled.
[[nodiscard]] std::optional<QString> browse(QWidget* parent, const QString& title);

using Chooser = std::function<std::optional<QString>(const QString& title)>;
// Replaces the real chooser until reset with an empty one.
void setChooser(Chooser chooser);

} // namespace folderbrowser
