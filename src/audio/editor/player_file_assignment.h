#pragma once
// Puts a file into the entry the player editor shows: picked in the open-file dialog,
// dropped on the file name box or handed back from the external editor; checked by the
// engine, converted after the once-per-run format and sample-rate questions, and written
// with a new entry's defaults or, for a replaced file, its markers kept on request.
// UI thread only.
#include <QString>

#include <functional>

namespace kvx {

class PlayerEditor;
struct PlayerEntry;
struct ShowData;

class PlayerFileAssignment
{
public:
    PlayerFileAssignment(ShowData &show, PlayerEditor &editor);

    // The converter into the media folder ("" when cancelled or failed); unset: files are
    // used as they are and neither question is asked.
    std::function<QString(const QString &path)> importAudioFile;
    // Rescales an entry's markers to a new sample rate (the audio set-up's rescaling).
    std::function<void(PlayerEntry &entry, int newRate)> rescaleEntryMarkers;
    // Redraws the player views after a file was added.
    std::function<void()> refreshPlayerDisplays;
    // True while a cue or a trigger-list marker is being dragged: no file may be dropped.
    std::function<bool()> otherDragActive;

    // The open-file dialog's filter, from the program's list of audio types.
    static QString dialogFilter();
    // Whether a file dragged from the file manager may be dropped: a supported type, and
    // no cue or trigger marker being dragged meanwhile.
    bool acceptsDrop(const QString &path) const;

    // The whole assignment with its messages; with `handedOver` the file set by
    // replaceWithCopiedFile or a drop is used instead of the dialog.
    void loadPlayerFile(bool handedOver);
    void replaceWithCopiedFile(const QString &name, const QString &path);
    // A drop on the file name box: only while the action takes a file.
    void dropFile(const QString &path);

    QString pickedFileName, pickedFilePath, pickedFileDate;
    int pickedLengthSeconds = 0;
    int pickedLengthFrames = 0;
    int pickedSampleRate = 0;

private:
    int openVerifyFile(bool handedOver);
    bool wantsConversion(int16_t isWav, int sampleRate);
    void addFile();
    void applyNewEntryDefaults();
    void resetMarkers(PlayerEntry &e) const;

    ShowData &m_show;
    PlayerEditor &m_editor;
    QString m_copiedFileName, m_copiedFilePath;
};

} // namespace kvx
