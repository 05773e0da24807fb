#pragma once
// A new show with three cues, the cue list over it, the MSC service on both and an
// output that records what each port was sent.
#include "cuelist/cue_list.h"
#include "midi/msc/msc_control.h"
#include "platform/ui/prompter.h"
#include "show/settings/settings.h"
#include "show/show_data.h"
#include "show/startup.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvx::test {

class FakeMscOutput : public MscOutput
{
public:
    bool isOpen(MidiOutPort port) const override { return port == MidiOutPort::A ? openA : openB; }
    void sendSysex(MidiOutPort port, const QByteArray &message) override
    {
        sent.push_back({ port, message });
    }
    struct Sent
    {
        MidiOutPort port;
        QByteArray bytes;
    };
    std::vector<Sent> sent;
    bool openA = true;
    bool openB = true;
};

class MscFixture : public ::testing::Test
{
public:
    void SetUp() override
    {
        settings() = Settings {};
        Startup::initNewProgramShow(show, false);
        for (int i = 1; i <= 3; ++i) {
            CueRecord c;
            c.cueNumber = QStringLiteral("%1.00").arg(i);
            show.cueArray.push_back(c);
        }
        cues.setCueArray(&show.cueArray);
        control = std::make_unique<MscControl>(show, cues);
        control->sender().setOutput(&output);
        control->sender().setOutputDisabledQuery([this] { return outputDisabled; });
        control->load();
    }

    // Selects cue `i` as the cue list does (its number box, then the module refresh).
    void select(int i)
    {
        cues.itemClick(i);
        control->updatemsc();
    }

    std::vector<int> chainOf(int cue) const { return control->store().chain(cue); }
    const MscEvent &event(int i) const { return show.mscEventArray[std::size_t(i)]; }

    // Adds an MSC GO with Q number `q` on the MSC page.
    void addGo(const QString &q)
    {
        control->setTab(MscForm::MscTab);
        control->setCommandRow(1);
        control->setQNumber(q);
        control->add();
    }
    void addMmc(int row)
    {
        control->setTab(MscForm::MmcTab);
        control->setMmcCommandRow(row);
        control->add();
    }
    void addSysex(const QString &data, int portRow = 0)
    {
        control->setTab(MscForm::SysexTab);
        control->setSysexData(data);
        control->setPortRow(MscForm::SysexTab, portRow);
        control->add();
    }

    RecordingPrompter prompter;
    ShowData show;
    CueList cues;
    FakeMscOutput output;
    bool outputDisabled = false;
    std::unique_ptr<MscControl> control;
};

} // namespace kvx::test
