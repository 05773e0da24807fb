/*
 * Follows the show's cues along nextCue and checks that their player files and media events are on
 * disk, repairing paths as it goes. load() resets the state, start() begins the walk, and pass()
 * runs until the end, a failure, a closed window or a file that needs an answer. A prompt ends the
 * pass; m_currentCue and m_currentPlayer keep the place, and the button handlers deal with that
 * file and call validateShowMedia() to go on. Repairs go straight into the show and set
 * m_showChanged. m_facts remembers files seen present, so later uses of a path cost little.
 */
#include "media/media_scan.h"

#include "media/file_tree_search.h"
#include "platform/ui/prompter.h"
#include "show/file_operations.h"
#include "show/show_data.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <chrono>
#include <cmath>

namespace kvx {

namespace {

const QString kAllValid = QStringLiteral("All Wave File entries present and seem valid!");
const QString kFailed
    = QStringLiteral("Show Contains no searchable media or an error has occurred!");

// The player file dialog's filters: description, then the patterns.
const char *const kPlayerFilters[][2] = {
    { "All supported audio files",
      "*.acm *.wav *.aiff *.aif *.aifc *.ape *.cda *.flac *.mp3 "
      "*.aac *.m4a *.ogg *.wma" },
    { "Windows legacy audio components", "*.acm *.wav" },
    { "Audio Interchange File Format", "*.aiff *.aif *.aifc" },
    { "Monkey's Audio files", "*.ape" },
    { "Compact Disc Audio track", "*.cda" },
    { "Free Lossless Audio Codec", "*.flac" },
    { "MPEG-1 Audio Layer 3", "*.mp3" },
    { "MPEG-4/AAC format", "*.aac *.m4a" },
    { "Ogg Media format", "*.ogg" },
    { "Waveform audio format", "*.wav" },
    { "Windows Media Audio files", "*.wma" },
};

// Builds one filter string in the form Qt's file dialogs take, with ;; between entries such as Ogg
// Media format (*.ogg).
QString playerFilter()
{
    QStringList parts;
    for (const auto &f : kPlayerFilters)
        parts << QStringLiteral("%1 (%2)").arg(QLatin1String(f[0]), QLatin1String(f[1]));
    return parts.join(QStringLiteral(";;"));
}

QString rateText(double rate)
{
    return rate == std::floor(rate) ? QString::number(qint64(rate)) : QString::number(rate);
}

} // namespace

MediaScan::MediaScan(ShowData &show, int playerCount, MediaScanServices services)
    : m_show(show)
    , m_playerCount(playerCount)
    , m_services(std::move(services))
{
}

// Puts the scan back to its start without looking at any file, and must run before start(), which
// uses the m_firstCue set here. An empty showFilePath leaves m_showFolder empty, which switches
// off both the lookup of relative paths and the search below the show's folder.
void MediaScan::load(bool searchShowFolder, const QString &showFilePath)
{
    m_searchShowFolder = searchShowFolder;
    m_state = State::Loaded;
    m_log.clear();
    m_status.clear();
    m_pathText.clear();
    m_requiredBy.clear();
    m_question.clear();
    m_errorsFound = false;
    m_scanFinished = false;
    m_progressMax = 100;
    m_progressValue = 0;
    m_showFolder = showFilePath.isEmpty() ? QString() : FileOperations::folderOf(showFilePath);
    m_usePathFolder.clear();
    m_autoSearchFolder.clear();
    m_rateDiffers = false;
    m_rateChanged = false;
    m_showChanged = false;
    m_facts.clear();
    // One place for each file the players name, made at once: a big show's table would
    // otherwise grow and move its entries a dozen times during the walk.
    m_facts.reserve(qsizetype(m_show.playerEntries.allocatedCount()));
    if (!m_show.cueArray.empty() && m_show.cueArray[0].nextCue != NO_NEXT_CUE)
        m_firstCue = m_show.cueArray[0].nextCue;
    else
        m_firstCue = NO_NEXT_CUE; // a show without cues ends the walk at once
    notify();
}

void MediaScan::start()
{
    validateShowMedia(m_firstCue, 1);
}

// Asks for the walk to go on at this cue and player. From a button it runs the walk at once; from
// inside a pass it only stores the place, which runWalk() picks up when that pass returns. So a
// show with hundreds of repaired files doesn't nest hundreds of calls.
void MediaScan::validateShowMedia(int cue, int player)
{
    if (closed())
        return;
    m_resume = Position { cue, player };
    if (!m_walking)
        runWalk();
}

void MediaScan::runWalk()
{
    m_walking = true;
    while (m_resume && !closed()) {
        const Position at = *m_resume;
        m_resume.reset();
        pass(at.cue, at.player);
    }
    m_resume.reset();
    m_walking = false;
    notify();
}

// Walks from the given cue and player until the running order ends or a test returns false. A
// false leaves its reason behind: a prompt, a failure, a stored m_resume or a closed window.
void MediaScan::pass(int cue, int player)
{
    // Resuming after the last player lands here: with 8 players, a request for player 9 skips the
    // player files and goes on to the cue's media event.
    if (player > m_playerCount)
        player = kMediaPlayer;
    m_state = State::Walking;
    // The rate cannot change while the modal check runs: read once a pass, not per file.
    m_systemRate = m_services.systemSampleRate ? m_services.systemSampleRate() : 0.0;
    m_requiredBy.clear();
    m_question.clear();
    notify(); // the buttons go off before the walk goes on
    // The bar leaves out record 0 and the free list but for one of its entries: 101 records with
    // 11 on the free list give 100 - 10 = 90 steps.
    const int highest = int(m_show.cueArray.size()) - 1;
    if (highest < 1)
        m_progressValue = 100;
    else
        m_progressMax = highest - std::max(0, int(m_show.cueFreeList.size()) - 1);
    // A running order that loops back on itself ends as an error, not as an endless walk.
    for (int steps = 0;; ++steps) {
        if (cue == NO_NEXT_CUE) {
            endOfWalk();
            return;
        }
        // A running order without a loop visits a cue once at most, so with 5 records (highest is
        // 4) the sixth step proves a loop.
        if (!validCue(cue) || steps > highest) {
            fail();
            return;
        }
        if (!events())
            return;
        m_status = QStringLiteral("Checking cue ") + m_show.cueArray[size_t(cue)].cueNumber;
        m_pathText.clear();
        const int column = columnOf(cue);
        if (player != kMediaPlayer && column != 0) {
            for (int p = std::max(player, 1); p <= m_playerCount; ++p) {
                if (m_show.playerEntries.at(p, column).fileName.isEmpty())
                    continue;
                if (!testPlayerFile(cue, p, column))
                    return;
            }
        }
        m_currentPlayer = kMediaPlayer;
        if (!events())
            return;
        if (m_show.cueArray[size_t(cue)].mediaPlayerEvent != 0 && !testMediaFile(cue))
            return;
        if (m_progressMax > m_progressValue)
            ++m_progressValue;
        cue = m_show.cueArray[size_t(cue)].nextCue;
        m_currentCue = cue;
        m_currentPlayer = 1;
        player = 1;
    }
}

// Finds and checks the file of one player entry, in this order: the show's folder for a relative
// path, the path itself, the folder chosen for missing files, a search below the show's folder, a
// search below the chosen search folder, and at last a prompt. True lets pass() go on with the
// next player. False ends the pass, even when a search found the file, since the walk then resumes
// from a stored request.
bool MediaScan::testPlayerFile(int cue, int player, int column)
{
    m_currentCue = cue;
    m_currentPlayer = player;
    PlayerEntry &entry = m_show.playerEntries.entry(player, column);
    m_pathText = entry.filePath;
    bool entryChanged = false;
    QString okTag = QStringLiteral("[OK]");
    // A path from the show's folder is looked for there first, then as it is (from the
    // program's own folder).
    const QString inShow = inShowFolder(entry.filePath);
    const FileFacts *facts = lookAt(inShow.isEmpty() ? entry.filePath : inShow);
    if (facts && !inShow.isEmpty()) {
        if (facts->present) {
            entry.filePath = inShow;
            m_showChanged = true;
            okTag = QStringLiteral("[FIXED]");
        } else {
            facts = lookAt(entry.filePath);
        }
    }
    if (!facts)
        return false; // the check was cancelled
    // A missing file is looked for next in the folder chosen for every following missing
    // file, before anything is searched. False when the check was cancelled meanwhile.
    const auto takeIfThere = [&](const QString &candidate) {
        if (candidate.isEmpty() || candidate == entry.filePath)
            return true;
        const FileFacts *found = lookAt(candidate);
        if (!found)
            return false;
        if (found->present) {
            facts = found;
            entry.filePath = candidate;
            m_showChanged = true;
            okTag = QStringLiteral("[FIXED]");
        }
        return true;
    };
    // Tried only while facts points at the shared missing record, so storing a candidate in
    // m_facts can't leave facts pointing at a moved entry.
    if (!facts->present && !takeIfThere(applyUsePath(entry.filePath)))
        return false;
    if (!facts->present) {
        // A hit here has already stored the request for the next player, so the pass must end
        // without a prompt.
        if (!m_showFolder.isEmpty() && m_searchShowFolder && autoLocateShowLocation())
            return false;
        // The search gives the event loop turns, so the window may have been closed meanwhile, and
        // prompt() would overwrite that state.
        if (closed())
            return false;
        // With a search folder still in force the operator isn't asked: autoLocate() searches it,
        // and on failure clears it and repeats this entry, which then ends in the prompt.
        if (!m_autoSearchFolder.isEmpty())
            autoLocate();
        else
            prompt(PlayerMissing);
        return false;
    }
    // Nothing below looks at another file, so the table keeps this entry where it is.
    const MediaFileTest &test = *facts->test;
    if (test.value < 1) {
        prompt(PlayerUnusable);
        return false;
    }
    const int32_t rate = test.sampleRate;
    if (m_systemRate != double(rate))
        m_rateDiffers = true;
    // An entry without a rate takes the file's as its first one; nothing is rescaled and no rate
    // change is reported.
    if (entry.sampleRate == 0 && rate > 0) {
        entry.sampleRate = rate;
        m_showChanged = true;
    }
    if (rate != entry.sampleRate && rate > 0) {
        // The markers are rescaled while the entry still holds its old rate, 44100 for example,
        // with the new one, 48000, passed beside it. Storing the new rate first would hide the old
        // one from the service.
        if (m_services.rescaleEntryMarkers)
            m_services.rescaleEntryMarkers(entry, rate);
        entry.sampleRate = rate;
        m_rateChanged = true;
        entryChanged = true;
        m_showChanged = true;
    }
    const int32_t corrected
        = m_services.verifyEntryFile ? m_services.verifyEntryFile(entry, test) : 0;
    if (corrected >= 1) {
        m_showChanged = true;
        showMessage(PromptIcon::Warning, QStringLiteral("File Changed"),
                    QStringLiteral("Some or all markers cannot be applied to file: \n")
                        + entry.fileName);
        addLog(entry.filePath, QStringLiteral("[CHANGED]"));
    } else {
        addLog(entry.filePath, entryChanged ? QStringLiteral("[CHANGED]") : okTag);
    }
    return true;
}

// Checks a cue's media event for presence alone, without an audio test. Unlike a player file, a
// missing one starts no folder search by itself: after the show's folder, the path as written and
// the folder chosen for missing files comes the prompt.
bool MediaScan::testMediaFile(int cue)
{
    const int index = m_show.cueArray[size_t(cue)].mediaPlayerEvent;
    if (index < 0 || size_t(index) >= m_show.mediaEvents.size()) {
        fail();
        return false;
    }
    MediaFileEvent &event = m_show.mediaEvents[size_t(index)];
    m_pathText = event.filePath;
    // As a player file: a path from the show's folder there first.
    const QString inShow = inShowFolder(event.filePath);
    if (!inShow.isEmpty() && !diskFileMissing(inShow)) {
        event.filePath = inShow;
        m_showChanged = true;
        addLog(inShow, QStringLiteral(" [FIXED]"));
        return true;
    }
    if (!diskFileMissing(event.filePath)) {
        addLog(event.filePath, QStringLiteral(" [OK]"));
        return true;
    }
    const QString candidate = applyUsePath(event.filePath);
    if (candidate != event.filePath && !diskFileMissing(candidate)) {
        event.filePath = candidate;
        m_showChanged = true;
        // Logged, unlike the old habit: the operator should see every path that moved.
        addLog(candidate, QStringLiteral(" [FIXED]"));
        return true;
    }
    m_currentCue = cue;
    m_currentPlayer = kMediaPlayer;
    prompt(MediaMissing);
    return false;
}

// Shows the collected rate warnings once for the whole show, then ends clean or with the error
// summary. m_errorsFound is set by each prompt and cleared by load(), so a show whose missing
// files were all found by hand still ends in the summary.
void MediaScan::endOfWalk()
{
    if (m_rateDiffers) {
        const double system = m_services.systemSampleRate ? m_services.systemSampleRate() : 0.0;
        showMessage(PromptIcon::Warning, QStringLiteral("Sample Rate Mismatch"),
                    QStringLiteral("One or more files have a sample rate which differs from the "
                                   "KVX Global sample rate (")
                        + rateText(system)
                        + QStringLiteral("Hz).\nThis may cause the soundcard to change sample "
                                         "rate and files to play back incorrectly."));
    }
    if (m_rateChanged) {
        showMessage(PromptIcon::Warning, QStringLiteral("Sample Rate Change"),
                    QStringLiteral("The sample rate of one or more files has changed since last "
                                   "save.\nAny markers have been adjusted but should be checked "
                                   "for consistency."));
    }
    if (m_errorsFound) {
        showErrorSummary();
        return;
    }
    m_state = State::DoneClean;
    m_status.clear();
    m_pathText = kAllValid;
    m_progressValue = m_progressMax;
}

void MediaScan::fail()
{
    m_state = State::Failed;
    m_pathText = kFailed;
}

// Stops at the file in hand until a button moves the scan on. m_currentCue and m_currentPlayer
// must already name that file, because the path and the cue number are read through them.
void MediaScan::prompt(PromptKind kind)
{
    m_state = State::Prompt;
    m_promptKind = kind;
    m_errorsFound = true;
    m_status = kind == PlayerUnusable
        ? QStringLiteral("WARNING!! The following file appears to be corrupt or this system "
                         "doesn't have the ability to play this file:")
        : QStringLiteral("WARNING!! KVX cannot find the following files:");
    m_pathText = inHandPath();
    m_requiredBy = QStringLiteral("required by: Cue ") + cueNumber(m_currentCue)
        + (kind == MediaMissing ? QStringLiteral(" [Media Player]")
                                : QStringLiteral(" [WavPlayer]"));
    m_question = QStringLiteral("Do you want to Search for the file manually, choose a Folder to "
                                "search, Ignore or Remove this file?");
}

// m_scanFinished turns the search button into an OK button: searchCaption() changes its text and
// searchClicked() then closes the scan.
void MediaScan::showErrorSummary()
{
    m_state = State::DoneErrors;
    m_scanFinished = true;
    m_status = QStringLiteral("WARNING!! KVX has detected file errors in this show.");
    m_pathText = QStringLiteral("Please review error log above.");
    m_requiredBy.clear();
    m_question.clear();
}

QString MediaScan::searchCaption() const
{
    return m_scanFinished ? QStringLiteral("OK") : QStringLiteral("Manually &Search...");
}

// Searches below the show's folder for the file in hand by its name. True means that it was found,
// passed the audio check and the walk is set to go on at the next player; false leaves the entry
// as it was.
bool MediaScan::autoLocateShowLocation()
{
    m_question = QStringLiteral("Searching ") + m_showFolder + QStringLiteral("    Please Wait...");
    notify();
    events();
    const QString found
        = FileTreeSearch::findFileInTree(m_showFolder, inHandFileName(), m_services.processEvents);
    if (found.isEmpty() || checkOf(found) < 1)
        return false;
    entryInHand().filePath = found;
    m_showChanged = true;
    addLog(found, QStringLiteral(" [FIXED]"));
    validateShowMedia(m_currentCue, m_currentPlayer + 1);
    return true;
}

// Searches the chosen folder tree for the file in hand, from the button or from inside a pass. A
// hit makes its folder the one tried first for later missing files and leaves m_autoSearchFolder
// set, so player files not there are searched for without asking.
void MediaScan::autoLocate()
{
    m_question
        = QStringLiteral("Searching ") + m_autoSearchFolder + QStringLiteral("    Please Wait...");
    notify();
    events();
    m_lastSearchFolder = m_autoSearchFolder;
    const QString found = FileTreeSearch::findFileInTree(m_autoSearchFolder, inHandFileName(),
                                                         m_services.processEvents);
    const bool media = m_currentPlayer == kMediaPlayer;
    // Media events skip the audio check; for a player file a result below 1 counts as not found.
    if (found.isEmpty() || (!media && checkOf(found) < 1)) {
        // Forgotten, so the same file comes back with its prompt.
        m_autoSearchFolder.clear();
        validateShowMedia(m_currentCue, m_currentPlayer);
        return;
    }
    if (media)
        m_show.mediaEvents[size_t(m_show.cueArray[size_t(m_currentCue)].mediaPlayerEvent)].filePath
            = found;
    else
        entryInHand().filePath = found;
    m_showChanged = true;
    addLog(found, QStringLiteral(" [FIXED]"));
    m_usePathFolder = pathFolder(found);
    resumeAfterInHand();
}

// The media event comes last in a cue, so after it the walk takes the next cue from player 1;
// after player 3 it stays in the cue and takes player 4.
void MediaScan::resumeAfterInHand()
{
    if (m_currentPlayer == kMediaPlayer)
        validateShowMedia(m_show.cueArray[size_t(m_currentCue)].nextCue, 1);
    else
        validateShowMedia(m_currentCue, m_currentPlayer + 1);
}

// Answering No also drops a folder chosen earlier. Callers ask before they resume, since resuming
// runs the walk at once with the folder then in force.
void MediaScan::askUsePath(const QString &path)
{
    const QString folder = pathFolder(path);
    const PromptAnswer answer = showMessage(
        PromptIcon::Question, QStringLiteral("Validate Files"),
        QStringLiteral("Use path ") + folder + QStringLiteral(" for all following missing files?"),
        PromptButtons::YesNo);
    m_usePathFolder = answer == PromptAnswer::Yes ? folder : QString();
}

void MediaScan::searchClicked()
{
    if (m_scanFinished) {
        m_state = State::Closed;
        notify();
        return;
    }
    if (m_state != State::Prompt)
        return;
    if (m_promptKind == MediaMissing)
        searchMediaFileManually();
    else
        searchPlayerFileManually();
}

// Repeats the file dialog until the choice fits or the operator cancels, which gives an empty
// result with cancelled set. A media file needs only to exist under the right name; a player file
// must pass the audio check as well.
QString MediaScan::chooseMatchingFile(const QString &fileName, bool playerFile, bool &cancelled)
{
    cancelled = false;
    for (;;) {
        FileDialogRequest request;
        request.kind = FileDialogKind::Open;
        request.title = QStringLiteral("Find: ") + fileName;
        request.filter = playerFile ? playerFilter()
                                    : QStringLiteral("Wave Files (*.wav);;MP3 Files (*.mp3);;"
                                                     "MIDI Files (*.mid)");
        const QString chosen = prompter().fileDialog(request);
        if (chosen.isEmpty()) {
            cancelled = true;
            return {};
        }
        // The search by hand wants the very name (letter case counts).
        if (QFileInfo(chosen).fileName() != fileName || diskFileMissing(chosen)) {
            showMessage(PromptIcon::Critical, QStringLiteral("Missing File"),
                        QStringLiteral("This is not the missing File! Search again or Cancel."));
            continue;
        }
        if (playerFile && checkOf(chosen) < 1) {
            showMessage(PromptIcon::Critical, QStringLiteral("File Corrupt"),
                        QStringLiteral("This file is either corrupt or not in the original "
                                       "format. Search again or Cancel."));
            continue;
        }
        return chosen;
    }
}

void MediaScan::searchPlayerFileManually()
{
    bool cancelled = false;
    const QString chosen = chooseMatchingFile(inHandFileName(), true, cancelled);
    if (cancelled) {
        // The same place is checked again, which brings the prompt back, or goes on if the file
        // has turned up meanwhile.
        validateShowMedia(m_currentCue, m_currentPlayer);
        return;
    }
    entryInHand().filePath = chosen;
    m_showChanged = true;
    addLog(chosen, QStringLiteral(" [FIXED]"));
    askUsePath(chosen);
    validateShowMedia(m_currentCue, m_currentPlayer + 1);
}

void MediaScan::searchMediaFileManually()
{
    bool cancelled = false;
    const QString chosen = chooseMatchingFile(inHandFileName(), false, cancelled);
    if (cancelled) {
        validateShowMedia(m_currentCue, kMediaPlayer);
        return;
    }
    const int index = m_show.cueArray[size_t(m_currentCue)].mediaPlayerEvent;
    m_show.mediaEvents[size_t(index)].filePath = chosen;
    m_showChanged = true;
    addLog(chosen, QStringLiteral(" [FIXED]"));
    askUsePath(chosen);
    validateShowMedia(m_show.cueArray[size_t(m_currentCue)].nextCue, 1);
}

void MediaScan::searchFolderClicked()
{
    if (m_state != State::Prompt)
        return;
    m_autoSearchFolder.clear();
    m_autoSearchFolder = FileOperations::browseForFolder(
        QStringLiteral("Choose Folder to Auto-Search including Subdirectories..."));
    if (!m_autoSearchFolder.isEmpty())
        autoLocate();
}

// Leaves the entry untouched and logs it as missing. The log line is written before the walk
// resumes, since resuming moves m_currentCue and m_currentPlayer.
void MediaScan::ignoreClicked()
{
    if (m_state != State::Prompt)
        return;
    const QString head = QStringLiteral("!! Cue ") + cueNumber(m_currentCue) + QStringLiteral(": ");
    if (m_currentPlayer == kMediaPlayer) {
        addLog(head + inHandPath(), QStringLiteral(" [MISSING]"));
    } else {
        addLog(head + inHandPath(), QStringLiteral("[MISSING]"));
    }
    resumeAfterInHand();
    // A folder search that failed for one file is taken up again for the next ones.
    if (!m_lastSearchFolder.isEmpty())
        m_autoSearchFolder = m_lastSearchFolder;
}

// Takes the file out of the show. A media event's slot is emptied and its index put on the free
// list, while the cue's own index goes to 0, the value for no event, so this cue no longer points
// at the freed slot. A player entry is left to the service to clear.
void MediaScan::removeClicked()
{
    if (m_state != State::Prompt)
        return;
    const QString head = QStringLiteral("!! Cue ") + cueNumber(m_currentCue) + QStringLiteral(": ");
    CueRecord &cue = m_show.cueArray[size_t(m_currentCue)];
    if (m_currentPlayer == kMediaPlayer) {
        MediaFileEvent &event = m_show.mediaEvents[size_t(cue.mediaPlayerEvent)];
        addLog(head + event.filePath, QStringLiteral(" [REMOVED]"));
        event.fileName.clear();
        event.filePath.clear();
        event.length = 0.0;
        m_show.mediaEventFreeList.push_back(cue.mediaPlayerEvent);
        cue.mediaPlayerEvent = 0;
    } else {
        addLog(head + entryInHand().filePath, QStringLiteral("[REMOVED]"));
        if (m_services.clearPlayerEntry)
            m_services.clearPlayerEntry(m_currentPlayer, cue.playerColumn, m_currentCue);
    }
    m_showChanged = true;
    showMessage(PromptIcon::Information, QStringLiteral("Missing Files"),
                QStringLiteral("File removed from Show!"));
    if (m_currentPlayer == kMediaPlayer)
        validateShowMedia(cue.nextCue, 1);
    else
        validateShowMedia(m_currentCue, m_currentPlayer + 1);
}

// Any answer but Yes leaves the scan as it is. Quitting keeps the paths already repaired in the
// show, as nothing here takes them back.
void MediaScan::cancelClicked()
{
    if (!cancelLive())
        return;
    if (showMessage(PromptIcon::Question, QStringLiteral("Validating Files"),
                    QStringLiteral("Quit searching for Files? (not recommended)"),
                    PromptButtons::YesNo)
        != PromptAnswer::Yes)
        return;
    showMessage(PromptIcon::Warning, QStringLiteral("KVX"),
                QStringLiteral("The show may still contain errors!"));
    m_state = State::Closed;
    notify();
}

// Puts the file name behind the chosen folder: with E:/new, D:/old/a.wav becomes E:/new/a.wav.
// Without a folder the path comes back unchanged, which callers take as nothing to try.
QString MediaScan::applyUsePath(const QString &path) const
{
    if (m_usePathFolder.isEmpty())
        return path;
    return m_usePathFolder + QLatin1Char('/') + FileOperations::fileNameOf(path);
}

// Gives the full path for a relative one, or an empty string when the path is absolute or empty or
// no show folder is known. The parts are joined without a separator, so m_showFolder has to end in
// one.
QString MediaScan::inShowFolder(const QString &path) const
{
    // Relative: neither from the root nor from a drive or a network share of Windows.
    static const QRegularExpression fromDrive(QStringLiteral("^[A-Za-z]:"));
    if (m_showFolder.isEmpty() || path.isEmpty() || path.startsWith(QLatin1Char('/'))
        || path.startsWith(QLatin1Char('\\')) || fromDrive.match(path).hasMatch())
        return {};
    return FileOperations::withSlashes(m_showFolder + path);
}

// Cuts at whichever separator comes last, so C:/a\b.wav gives C:/a. The result has no closing
// slash, which applyUsePath() adds; a bare name gives an empty string.
QString MediaScan::pathFolder(const QString &path)
{
    const qsizetype cut
        = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut);
}

// Tells presence alone and records it without an audio test, so lookAt() still examines the file
// when a player uses the same path. An empty path counts as missing.
bool MediaScan::diskFileMissing(const QString &path)
{
    events();
    if (path.isEmpty())
        return true;
    // Only a file seen present is remembered; a missing one may come back meanwhile.
    const auto it = m_facts.constFind(path);
    if (it != m_facts.constEnd() && it->present)
        return false;
    const bool present
        = m_services.isPresent ? m_services.isPresent(path) : QFileInfo(path).isFile();
    if (present)
        m_facts[path].present = true;
    return !present;
}

// Returns what is known of a player file, testing it on first sight. Null means the window was
// closed, while a file not found gives the shared missing record. A pointer into m_facts holds
// only until the next insertion, which may move the entries, so use it before looking at another
// file.
const MediaScan::FileFacts *MediaScan::lookAt(const QString &path)
{
    static const FileFacts missing;
    if (closed())
        return nullptr;
    if (path.isEmpty())
        return &missing;
    // A file already looked at costs a table look-up: no events are due for that.
    const auto it = m_facts.constFind(path);
    if (it != m_facts.constEnd() && it->test)
        return &*it;
    if (!events())
        return nullptr;
    MediaFileTest test;
    if (m_services.verifyAudioFile)
        test = m_services.verifyAudioFile(path);
    else
        test.present = QFileInfo(path).isFile();
    // Only a file seen present is remembered; a missing one may come back meanwhile.
    if (!test.present)
        return &missing;
    FileFacts &facts = m_facts[path];
    facts.present = true;
    facts.test = std::move(test);
    return &facts;
}

// Without the service each file counts as unusable, as callers want 1 or more.
int32_t MediaScan::checkOf(const QString &path)
{
    return m_services.checkAudioFile ? m_services.checkAudioFile(path) : 0;
}

void MediaScan::addLog(const QString &text, const QString &tag)
{
    m_log.push_back({ text, tag });
    notify();
}

QStringList MediaScan::log() const
{
    QStringList lines;
    lines.reserve(qsizetype(m_log.size()));
    for (size_t i = 0; i < m_log.size(); ++i)
        lines << logLine(qsizetype(i));
    return lines;
}

QString MediaScan::logLine(qsizetype i) const
{
    const LogLine &line = m_log.at(size_t(i));
    return line.text + line.tag;
}

void MediaScan::notify()
{
    if (changed)
        changed();
}

// Gives the event loop a turn once kEventsEvery has passed since the last one, and returns false
// when the window is closed. Button handlers can run inside that turn, so a caller that means to
// go on must look at the result.
bool MediaScan::events()
{
    // Often enough that the window repaints and Cancel answers at once; the files of a
    // big show are looked at between the turns without waiting on the event loop.
    const auto now = std::chrono::steady_clock::now();
    if (m_services.processEvents && now - m_lastEvents >= kEventsEvery) {
        // Set before the turn, so a nested call from a handler doesn't start another one straight
        // away.
        m_lastEvents = now;
        m_services.processEvents();
    }
    return !closed();
}

bool MediaScan::validCue(int cue) const
{
    return cue >= 0 && size_t(cue) < m_show.cueArray.size();
}

// Maps a column outside the table to 0, the value for no player files, so pass() skips the cue's
// players instead of reading out of range.
int MediaScan::columnOf(int cue) const
{
    const int column = m_show.cueArray[size_t(cue)].playerColumn;
    return column > 0 && column <= m_show.playerEntries.columnUpperBound() ? column : 0;
}

// Meant for a real player in m_currentPlayer; for kMediaPlayer the callers go to mediaEvents
// instead.
PlayerEntry &MediaScan::entryInHand()
{
    return m_show.playerEntries.entry(m_currentPlayer, columnOf(m_currentCue));
}

QString MediaScan::cueNumber(int cue) const
{
    return validCue(cue) ? m_show.cueArray[size_t(cue)].cueNumber : QString();
}

// The media index is used unchecked, because testMediaFile() has tested its range before the
// prompt that leads here.
QString MediaScan::inHandFileName()
{
    if (m_currentPlayer == kMediaPlayer) {
        const int index = m_show.cueArray[size_t(m_currentCue)].mediaPlayerEvent;
        return m_show.mediaEvents[size_t(index)].fileName;
    }
    return entryInHand().fileName;
}

QString MediaScan::inHandPath()
{
    if (m_currentPlayer == kMediaPlayer) {
        const int index = m_show.cueArray[size_t(m_currentCue)].mediaPlayerEvent;
        return m_show.mediaEvents[size_t(index)].filePath;
    }
    return entryInHand().filePath;
}

} // namespace kvx
