// The set's files: SAVE MOD writes the set as a ProTracker module, SAVE KIT stacks it for 9xx;
// and what the panel says of the set (its size in chip memory, why it cannot be saved).

#include "plugin/QuillbeckAudioProcessor.h"

#include "files/FilePath.h"
#include "files/ProTrackerModule.h"
#include "takes/SavedSet.h"
#include "takes/TakeKit.h"

#include <cerrno>

namespace
{
// The check, the stacking, the 9xx values and the kit kept after a save all take their layout from
// here, so they follow the same setting.
TakeKit::Layout kitLayout (const Settings& settings)
{
    return settings.isOn (Setting::kitSlots) ? TakeKit::Layout::equalSlots : TakeKit::Layout::packed;
}
} // namespace

bool QuillbeckAudioProcessor::writeModuleFile (const juce::File& file, int* error, SafeFileWrite::Existing existing) const
{
    clearStaleTemporariesBeside (file);
    // The set is read afresh from the session on each call, so the module holds the slots as they
    // are now. The title drops the extension: "song.mod" is titled "song".
    const SavedSet set (transport.setTakes());
    return ProTrackerModule::write ({ pathOf (file), existing },
                                    file.getFileNameWithoutExtension().toStdString(), set.moduleSlots(), true, error);
}

bool QuillbeckAudioProcessor::writeKitFile (SampleFormat format, const juce::File& file, int* error,
                                            SafeFileWrite::Existing existing) const
{
    clearStaleTemporariesBeside (file);
    const SavedSet set (transport.setTakes());
    const auto layout = kitLayout (storedSettings);
    // A set that cannot be stacked ends here with EINVAL, before stack is called and before a file
    // is written. setProblem runs the same check to put the reason into words.
    if (! TakeKit::check (set.takes(), layout).ok())
        return SampleFileWriter::finishedWith (error, EINVAL);
    const auto kit = TakeKit::stack (set.takes(), layout);
    auto take = kit.saved();
    take.annotation = kit.annotation();
    take.protrackerSafe = storedSettings.isOn (Setting::ptSafe);
    return SampleFormats::write (format, { pathOf (file), existing }, take, error);
}

QuillbeckAudioProcessor::TypedSave QuillbeckAudioProcessor::saveModuleUnderTypedName (const juce::File& typed) const
{
    // "beat" becomes "beat.mod", and since that differs from the typed name, saveTyped keeps an
    // existing file. A name with some other extension is used as typed.
    const auto file = typed.getFileExtension().isEmpty() ? typed.withFileExtension ("mod") : typed;
    return saveTyped (typed, file, [this] (const juce::File& f, int* error, SafeFileWrite::Existing existing) {
        return writeModuleFile (f, error, existing);
    });
}

QuillbeckAudioProcessor::TypedSave QuillbeckAudioProcessor::saveKitUnderTypedName (const juce::File& typed)
{
    // substring (1) drops the dot, so ".wav" is looked up as "wav". An empty or unknown extension
    // finds no format and falls back to IFF.
    const auto format = SampleFormats::named (typed.getFileExtension().substring (1).toStdString()).value_or (SampleFormat::iff);
    const auto save = saveTyped (typed, SampleFormats::withExtensionIfNone (format, typed),
                                 [this, format] (const juce::File& f, int* error, SafeFileWrite::Existing existing) {
                                     return writeKitFile (format, f, error, existing);
                                 });
    // Only a kit that reached the disk becomes the take now; after a failed save the session is
    // left as it was.
    if (save.written)
        transport.keepKit (kitLayout (storedSettings));
    return save;
}

// Runs the checks the two writers depend on without writing anything. Slots are counted from 0 in
// the check and from 1 in the message, hence the + 1.
juce::String QuillbeckAudioProcessor::setProblem (bool kit) const
{
    const SavedSet set (transport.setTakes());
    if (! kit)
    {
        const auto check = ProTrackerModule::check (set.moduleSlots());
        if (check.problem == ProTrackerModule::Check::Problem::empty)
            return "THE SET IS EMPTY: MARK TAKES WITH SET";
        if (check.problem == ProTrackerModule::Check::Problem::slotTooLong)
            return "SLOT " + juce::String (check.slot + 1) + " IS " + juce::String (check.bytes) + " BYTES: A MODULE SAMPLE HOLDS "
                 + juce::String (ProTrackerModule::maximumSlotBytes);
        return {};
    }
    const auto check = TakeKit::check (set.takes(), kitLayout (storedSettings));
    switch (check.problem)
    {
        case TakeKit::Check::Problem::empty: return "THE SET IS EMPTY: MARK TAKES WITH SET";
        case TakeKit::Check::Problem::differentRates:
            return "SLOT " + juce::String (check.slot + 1) + " IS AT ANOTHER NOTE OR CLOCK THAN SLOT 1: NO KIT";
        case TakeKit::Check::Problem::outOfReach:
            return "SLOT " + juce::String (check.slot + 1) + " WOULD START AT " + juce::String (check.start) + ", PAST 9FF";
        // Leaves the switch for the empty string below, which tells the caller that the kit can be
        // saved.
        case TakeKit::Check::Problem::none: break;
    }
    return {};
}

size_t QuillbeckAudioProcessor::setChipBytes() const
{
    const auto takes = transport.setTakes();
    return takes.empty() ? 0 : SavedSet::moduleBytesOf (takes);
}

int QuillbeckAudioProcessor::kitSlotsOfTakeNow() const
{
    return (int) TakeKit::savedOffsetsOf (transport.take().keep()).size();
}

// setSlot counts from 1 and gives 0 when the take now is not in the set, so slot 3 reads index 2
// of the starts. The check comes before startsOf, and the comparison with the number of takes
// keeps the index in range. Dividing by the boundary turns a start into the effect's value: a
// start two boundaries in gives 2, played as 902.
std::optional<int> QuillbeckAudioProcessor::kitOffsetOfTakeNow() const
{
    const int slot = transport.setSlot();
    if (slot == 0)
        return {};
    const SavedSet set (transport.setTakes());
    const auto layout = kitLayout (storedSettings);
    if (! TakeKit::check (set.takes(), layout).ok() || slot > (int) set.takes().size())
        return {};
    return TakeKit::startsOf (set.takes(), layout)[(size_t) slot - 1] / TakeKit::boundary;
}
