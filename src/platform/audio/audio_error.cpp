/*
 * Maps each AudioError to a string literal in one switch, so the returned pointer stays valid for
 * the whole run and the caller never frees it.
 */
#include "platform/audio/audio_error.h"

namespace kvx::audio {

const char *errorName(AudioError error) noexcept
{
    switch (error) {
    case AudioError::Ok:
        return "Ok";
    case AudioError::Memory:
        return "Memory";
    case AudioError::FileOpen:
        return "FileOpen";
    case AudioError::Driver:
        return "Driver";
    case AudioError::Handle:
        return "Handle";
    case AudioError::Format:
        return "Format";
    case AudioError::Position:
        return "Position";
    case AudioError::Init:
        return "Init";
    case AudioError::Start:
        return "Start";
    case AudioError::Already:
        return "Already";
    case AudioError::NotAvailable:
        return "NotAvailable";
    case AudioError::DecodeOnly:
        return "DecodeOnly";
    case AudioError::Device:
        return "Device";
    case AudioError::NoPlay:
        return "NoPlay";
    case AudioError::Frequency:
        return "Frequency";
    case AudioError::NotFile:
        return "NotFile";
    case AudioError::NoHardware:
        return "NoHardware";
    case AudioError::FileForm:
        return "FileForm";
    case AudioError::Codec:
        return "Codec";
    case AudioError::Ended:
        return "Ended";
    case AudioError::Busy:
        return "Busy";
    // Leaves the switch for the shared return below, which also answers a number that has no
    // enumerator: 4 cast to AudioError matches no case and gives "Unknown". Without a default
    // label, compilers can warn when a new code has no name here.
    case AudioError::Unknown:
        break;
    }
    return "Unknown";
}

} // namespace kvx::audio
