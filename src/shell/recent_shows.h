#pragma once
// The recent-show list of the File menu, kept in the General settings (recent1..recent4,
// newest first) with the reopen-last-show switch. The main window only shows it.
// UI thread only.
#include <QString>
#include <vector>

namespace kvx {

struct GeneralSettings;

namespace RecentShows {

// Puts `path` on top: an exact (case-sensitive) match moves up, a new path drops the
// oldest. Sets recentopen. An empty path only clears recentopen.
void add(GeneralSettings &general, const QString &path);

// One File-menu item per slot 1..4: its caption ("&1 " + path) and the path itself, or an
// empty path for a hidden item.
struct Item
{
    QString caption;
    QString path;
};
std::vector<Item> menuItems(const GeneralSettings &general);

} // namespace RecentShows
} // namespace kvx
