/*
 * Keeps the paths in slots 1 to 4, newest first, and turns them into menu captions; slot 0 is not
 * touched.
 */
#include "shell/recent_shows.h"

#include "show/settings/general_settings.h"

namespace kvx::RecentShows {

void add(GeneralSettings &general, const QString &path)
{
    if (path.isEmpty()) {
        general.recentopen = 0;
        return;
    }
    // The slot the path already has, else the last one, which drops out.
    size_t from = 4;
    for (size_t k = 1; k <= 4; ++k) {
        if (general.recent[k] == path) {
            from = k;
            break;
        }
    }
    // Runs from the high slot down so each path is copied before it is overwritten: with A, B, C,
    // D stored and C added, `from` is 3 and the result is C, A, B, D.
    for (size_t k = from; k > 1; --k)
        general.recent[k] = general.recent[k - 1];
    general.recent[1] = path;
    general.recentopen = -1;
}

std::vector<Item> menuItems(const GeneralSettings &general)
{
    std::vector<Item> items;
    for (size_t k = 1; k <= 4; ++k) {
        const QString &path = general.recent[k];
        items.push_back(
            { path.isEmpty() ? QString() : QStringLiteral("&%1 ").arg(k) + path, path });
    }
    return items;
}

} // namespace kvx::RecentShows
