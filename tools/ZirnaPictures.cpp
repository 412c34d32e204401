// zirna_pictures: writes PNG pictures of the product's artwork for people to
// look at.
//
//   zirna_pictures <output folder> [--set NAME]... [--source FOLDER]
//
// Picture sets (all of them when no --set is given):
//   strips    frames 0, 50 and 100 of every filmstrip (the last frame in place
//             of 100 for a shorter strip): big_knob_base_strip_frame_050.png
//   buttons   every button and background image: power_on.png
//   artwork   the artwork laid out as the editor places it, power on and off,
//             at full size and at the smallest scale (0.7): artwork_*.png
//   editor    the product editor itself, drawn as it shows: every page and
//             sub-mode at "Large"; every size, collapsed and expanded, power
//             on and off, on the Delay page; every size expanded with the
//             strip's other lamps lit: editor_delay_granular_large.png,
//             editor_delay_tape_small_expanded_power_off.png,
//             editor_delay_tape_small_expanded_pre_reverb_filter.png, ...
//   dialogs   the product editor with each kind of alert open over it, at
//             every size: dialog_new_preset_small.png, dialog_warning_large.png, ...
//             (needs an X display; without one the program says so and exits
//             non-zero before writing anything)
//
// The pictures come from the data built into the program; --source reads the
// PNG files of a folder instead (the generator's output), to look at new
// artwork without rebuilding (not for the editor set, which draws what the
// plug-in draws). Errors print one line and exit non-zero.
#include "ScratchUserFolders.h"
#include "engine/processor/ParamIds.h"
#include "engine/processor/VantrelZirnaAudioProcessor.h"
#include "resources/ArtworkCatalogue.h"
#include "tests/support/X11ErrorTrap.h"
#include "ui/dialogs/DialogLayer.h"
#include "ui/editor/VantrelZirnaAudioProcessorEditor.h"
#include "ui/images/ZEKStripImage.h"

#include <BinaryData.h>
#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

namespace juce
{
// JUCE's dispatcher of the next message on the system queue, the one its own
// dispatch loops call (the shared code is built without modal loops).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
[[noreturn]] void fail (const juce::String& message)
{
    std::cerr << "zirna_pictures: " << message << std::endl;
    std::exit (1);
}

// Where the pictures come from: the built-in data, or a folder of PNG files.
class PictureSource
{
public:
    explicit PictureSource (juce::File folderToRead) : folder (std::move (folderToRead)) {}

    /** The decoded picture of a plain image; fails when it is missing or does not decode. */
    juce::Image load (const ArtworkEntry& entry)
    {
        const auto found = pictures.find (entry.resourceName);
        if (found != pictures.end())
            return found->second;

        juce::Image image;
        if (folder == juce::File())
        {
            int size = 0;
            if (const auto* data = BinaryData::getNamedResource (entry.resourceName, size))
                image = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        }
        else
        {
            image = juce::ImageFileFormat::loadFrom (folder.getChildFile (entry.fileName()));
        }

        if (! image.isValid())
            fail ("cannot load " + juce::String (entry.resourceName));
        checkSize (entry, image.getWidth(), image.getHeight());

        pictures[entry.resourceName] = image;
        return image;
    }

    /** One frame of a strip, as its own image (the index is clamped to the strip).
        Only the run of the strip that holds it is decoded. */
    juce::Image frame (const ArtworkEntry& entry, int index)
    {
        index = juce::jlimit (0, entry.frames - 1, index);
        const auto key = std::string (entry.resourceName) + "#" + std::to_string (index);
        const auto found = frames.find (key);
        if (found != frames.end())
            return found->second;

        const auto image = strip (entry)->getArea ({ 0, index * entry.frameHeight, entry.frameWidth, entry.frameHeight })
                               .createCopy();
        if (! image.isValid())
            fail ("cannot decode frame " + juce::String (index) + " of " + juce::String (entry.resourceName));

        frames[key] = image;
        return image;
    }

    /** The frame of a strip that shows value 0..1, as the editor picks it. */
    juce::Image frameForValue (const ArtworkEntry& entry, float value)
    {
        return frame (entry, (int) ((float) (entry.frames - 1) * juce::jlimit (0.0f, 1.0f, value)));
    }

private:
    /** The strip of an entry, its frames decoded as they are asked for; fails when it is missing. */
    juce::ZEKStripImage::Ptr strip (const ArtworkEntry& entry)
    {
        const auto found = strips.find (entry.resourceName);
        if (found != strips.end())
            return found->second;

        juce::ZEKStripImage::Ptr result;
        if (folder == juce::File())
        {
            int size = 0;
            if (const auto* data = BinaryData::getNamedResource (entry.resourceName, size))
                result = juce::ZEKStripImage::fromData (data, (size_t) size);
        }
        else
        {
            juce::MemoryBlock bytes;
            if (folder.getChildFile (entry.fileName()).loadFileAsData (bytes))
                result = juce::ZEKStripImage::fromBytes (bytes);
        }

        if (result == nullptr)
            fail ("cannot load " + juce::String (entry.resourceName));
        checkSize (entry, result->getWidth(), result->getHeight());

        strips[entry.resourceName] = result;
        return result;
    }

    static void checkSize (const ArtworkEntry& entry, int width, int height)
    {
        if (width != entry.frameWidth || height != entry.imageHeight())
            fail (juce::String (entry.resourceName) + " is " + juce::String (width) + " x "
                  + juce::String (height) + " pixels");
    }

    juce::File folder;
    std::map<std::string, juce::Image> pictures, frames;
    std::map<std::string, juce::ZEKStripImage::Ptr> strips;
};

const ArtworkEntry& entryOf (const char* resourceName)
{
    const auto* entry = ArtworkCatalogue::find (resourceName);
    if (entry == nullptr)
        fail (juce::String ("no picture named ") + resourceName);
    return *entry;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, out))
        fail ("cannot write " + file.getFullPathName());
    std::cout << file.getFullPathName() << std::endl;
}

//==============================================================================
// Picture sets. Each writes its files into the output folder.

void writeStrips (PictureSource& source, const juce::File& out)
{
    for (const auto& entry : ArtworkCatalogue::strips)
    {
        for (int index : { 0, 50, 100 })
        {
            const int shown = juce::jmin (index, entry.frames - 1);
            const auto name = juce::String (entry.fileName()).upToLastOccurrenceOf (".png", false, false)
                              + "_frame_" + juce::String (shown).paddedLeft ('0', 3) + ".png";
            writePng (source.frame (entry, shown), out.getChildFile (name));
        }

    }
}

void writeButtons (PictureSource& source, const juce::File& out)
{
    for (const auto& entry : ArtworkCatalogue::images)
        writePng (source.load (entry), out.getChildFile (entry.fileName()));
}

// The artwork laid out as the editor places it, on the Delay page with its
// tape controls, the bottom strip shown. Captions and the hint line are set in
// the embedded font where the editor's labels put them.
void drawLayout (PictureSource& source, juce::Graphics& g, bool power, const juce::Typeface::Ptr& typeface)
{
    const auto draw = [&] (const juce::Image& image, float x, float y)
    {
        g.drawImageAt (image, juce::roundToInt (x), juce::roundToInt (y));
    };
    const auto image = [&] (const char* name) { return source.load (entryOf (name)); };
    const auto strip = [&] (const char* name, float value) { return source.frameForValue (entryOf (name), value); };
    const auto label = [&] (const juce::String& text, juce::Rectangle<float> area, float height, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (juce::Font (typeface).withHeight (height));
        g.drawFittedText (text, area.toNearestInt().reduced (5, 1), juce::Justification::centred, 1, 0.7f);
    };

    const float delayAmount = 0.62f, magnitude = 0.8f;
    const juce::Colour captionColour (0xff4e5254);

    draw (image ("background_png"), 0, 0);
    draw (image ("bottom_background_png"), 0, 864);
    draw (image ("web_normal_png"), 90, 9);
    draw (image ("size_over_png"), 39, 9);
    draw (image ("settings_normal_png"), 67, 9);
    draw (image (power ? "power_on_png" : "power_off_png"), 10, 8);

    const char* tabs[] = { "zirna", "alien", "stars", "moon" };
    for (int i = 0; i < 4; ++i)
    {
        const juce::String state = i != 2 ? "_button_off_png" : power ? "_button_on_png" : "_button_power_off_png";
        draw (image ((juce::String (tabs[i]) + state).toRawUTF8()), 81.0f + 120.0f * (float) i, 581);
    }
    draw (image ("type_switch_off_png"), 340, 690);
    draw (image ("small_switch_on_png"), 372, 786);
    draw (image ("expand_on_png"), 575, 835);
    draw (image ("small_switch_on_png"), 100, 881);
    draw (image ("small_switch_off_png"), 150, 881);
    draw (image ("small_switch_on_png"), 236, 881);
    draw (image ("small_switch_off_png"), 337, 881);

    if (power)
        draw (strip ("animation_strip_png", 0.3f), 55, 94);
    draw (strip ("big_knob_bg_hard_png", magnitude * delayAmount), 80, 121);
    if (power)
    {
        draw (strip ("big_knob_ring_strip_png", magnitude * delayAmount), 50, 89);
        draw (strip ("meter_strip_png", 0.55f), -42, 128);
        draw (strip ("meter_strip_png", 0.86f), 442, 128);
    }

    draw (strip ("small_knob_strip_png", 0.5f), 40, 491);
    draw (strip ("small_knob_strip_png", 0.75f), 524, 491);
    const float stripKnobs[][2] = { { 96, 0.1f }, { 145, 0.9f }, { 257, 0.25f }, { 307, 0.7f }, { 417, 0.8f }, { 467, 1.0f } };
    for (const auto& [x, value] : stripKnobs)
        draw (strip ("small_knob_strip_png", value), x, 904);

    draw (strip ("big_knob_base_strip_png", delayAmount), 125, 165);
    const float sectionKnobs[][2] = { { 83, 0.35f }, { 202, 0.0f }, { 323, 0.5f }, { 443, 1.0f } };
    for (const auto& [x, value] : sectionKnobs)
        draw (strip ("medium_knob_strip_png", value), x, 710);
    if (power)
        draw (strip ("big_knob_glow_strip_png", delayAmount), 125, 165);

    draw (image ("preset_load_normal_png"), 384, 11);
    draw (image ("preset_save_normal_png"), 416, 11);
    draw (image ("preset_previous_normal_png"), 573, 7);
    draw (image ("preset_next_over_png"), 573, 20);
    label ("Radide", { 442, 7, 130, 26 }, 18.0f, juce::Colour (0xff747d81));

    const char* modes[] = { "mode_button_on_png", "mode_button_off_png", "mode_button_on_png", "mode_button_on_png" };
    for (int i = 0; i < 4; ++i)
        draw (image (modes[i]), 106.0f + 120.0f * (float) i, 540);

    const char* captions[] = { "FEEDBACK", "DAMPING", "TIME", "OFFSET" };
    const float captionX[] = { 71, 190, 311, 431 };
    for (int i = 0; i < 4; ++i)
        label (captions[i], { captionX[i], 786, 100, 30 }, 15.0f, captionColour);
    label ("Sets the feedback amount of the delayed signal.", { 0, 832, 600, 30 }, 18.0f, captionColour);

    const std::tuple<const char*, float, float, float> stripCaptions[] = {
        { "FILTER", 104, 881, 70 }, { "HPF", 79, 933, 70 }, { "LPF", 128, 933, 70 },
        { "DELAY - REVERB", 250, 881, 100 }, { "HPF", 240, 933, 70 }, { "LPF", 290, 933, 70 },
        { "MIX", 425, 881, 70 }, { "MAG", 400, 933, 70 }, { "MIX", 450, 933, 70 },
    };
    for (const auto& [text, x, y, w] : stripCaptions)
        label (text, { x, y, w, 30 }, 13.0f, captionColour);
}

void writeArtworkLayouts (PictureSource& source, const juce::File& out)
{
    int fontSize = 0;
    const auto* fontData = BinaryData::getNamedResource ("InterMedium_otf", fontSize);
    const auto typeface = fontData != nullptr ? juce::Typeface::createSystemTypefaceFor (fontData, (size_t) fontSize) : nullptr;
    if (typeface == nullptr)
        fail ("the embedded font does not load");

    for (const bool power : { true, false })
    {
        for (const float scale : { 1.0f, 0.7f })
        {
            juce::Image picture (juce::Image::RGB, juce::roundToInt (600.0f * scale), juce::roundToInt (980.0f * scale), true);
            {
                juce::Graphics g (picture);
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.addTransform (juce::AffineTransform::scale (scale));
                drawLayout (source, g, power, typeface);
            }
            const auto name = juce::String ("artwork_power_") + (power ? "on" : "off")
                              + (scale < 1.0f ? "_small" : "") + ".png";
            writePng (picture, out.getChildFile (name));
        }
    }
}

//==============================================================================
// The editor, drawn without a window: the real processor and editor, set up
// through the parameters and the editor's own operations, then drawn with
// createComponentSnapshot.

/** Runs posted messages and timers for about the given time. */
void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    } while (juce::Time::getMillisecondCounter() < end);
}

/** True while a button in or under component shows its pressed picture. */
bool anyButtonDown (juce::Component& component)
{
    if (auto* button = dynamic_cast<juce::Button*> (&component))
        if (button->getState() == juce::Button::buttonDown)
            return true;

    for (auto* child : component.getChildren())
        if (anyButtonDown (*child))
            return true;

    return false;
}

/** Runs the message loop until no button shows its pressed picture, for at most
    two seconds: a click the editor posts flashes its button for 100 ms, and a
    picture taken in that time would depend on the machine's speed. */
void waitForButtonsReleased (juce::Component& editor)
{
    for (int i = 0; i < 200 && anyButtonDown (editor); ++i)
        runMessageLoopFor (10);
}

struct EditorPicture
{
    juce::String name;                               // file name without ".png"
    int page;                                        // 0 Wow/Flutter .. 3 Reverb
    std::vector<std::pair<juce::String, float>> values;  // parameter ID, plain value
    int sizeId = 3;                                  // 1 Small, 2 Medium, 3 Large
    bool expanded = false;
    bool power = true;
    bool reverbFilter = false;                       // the reverb filter pair shown in the bottom strip
};

std::vector<EditorPicture> editorPictures()
{
    using namespace paramIds;
    const std::pair<juce::String, float> tape[] = { { paramDelayMode, 0.0f }, { paramTapeDelaySync, 0.0f } };
    const std::pair<juce::String, float> modFxAmount { paramModFXModulationAmount, 60.0f };

    // Every page and sub-mode at "Large".
    std::vector<EditorPicture> pictures {
        { "wow_flutter_large", 0, {} },
        { "modfx_chorus_large", 1, { modFxAmount, { paramModFXMode, 0.0f } } },
        { "modfx_phaser_large", 1, { modFxAmount, { paramModFXMode, 1.0f } } },
        { "modfx_flanger_large", 1, { modFxAmount, { paramModFXMode, 2.0f } } },
        { "delay_tape_large", 2, { tape[0], tape[1] } },
        { "delay_tape_synced_large", 2, { tape[0], { paramTapeDelaySync, 1.0f } } },
        { "delay_granular_large", 2, { { paramDelayMode, 1.0f } } },
        { "reverb_hall_large", 3, { { paramReverbMode, 0.0f } } },
        { "reverb_shimmer_large", 3, { { paramReverbMode, 1.0f } } },
    };

    // Every size, collapsed and expanded, power on and off, on the Delay page.
    const char* sizeNames[] = { "", "small", "medium", "large" };

    for (int sizeId = 1; sizeId <= 3; ++sizeId)
        for (const bool expanded : { false, true })
            for (const bool power : { true, false })
                if (sizeId != 3 || expanded || ! power)   // Large, collapsed, on is above
                    pictures.push_back ({ juce::String ("delay_tape_") + sizeNames[sizeId] + (expanded ? "_expanded" : "")
                                              + (power ? "" : "_power_off"),
                                          2, { tape[0], tape[1] }, sizeId, expanded, power });

    // The bottom strip with the reverb filters chosen.
    pictures.push_back ({ "reverb_shimmer_medium_expanded_reverb_filter", 3, { { paramReverbMode, 1.0f } }, 2, true, true, true });

    // The bottom strip's other lamps lit at every size: Pre and the reverb filter (last:
    // the filter mode stays as set).
    for (int sizeId = 1; sizeId <= 3; ++sizeId)
        pictures.push_back ({ juce::String ("delay_tape_") + sizeNames[sizeId] + "_expanded_pre_reverb_filter",
                              2, { tape[0], tape[1], { paramFilterMode, 0.0f } }, sizeId, true, true, true });

    for (auto& p : pictures)
        p.name = "editor_" + p.name;

    return pictures;
}

/** A mouse event over the middle of component, as the mouse source would send it. */
juce::MouseEvent mouseEventOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    return { juce::Desktop::getInstance().getMainMouseSource(), centre, juce::ModifierKeys(),
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, 0, false };
}

void setParameter (VantrelZirnaAudioProcessor& processor, const juce::String& id, float plainValue)
{
    auto* parameter = processor.parameters.getParameter (id);
    if (parameter == nullptr)
        fail ("no parameter " + id);

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    parameter->endChangeGesture();
}

/** The first section knob the page shows (the mouse rests on it, so the hint line shows its hint). */
juce::Component* hoveredKnob (VantrelZirnaAudioProcessorEditor& editor)
{
    for (auto* c : editor.mainContainer.view.getChildren())
        if (auto* knob = dynamic_cast<juce::ZEKSlider*> (c))
            if (knob->isVisible() && knob->getTransform().isIdentity()            // not a strip knob
                && knob->getWidth() < editor.getWidth() / 4                        // not a big knob
                && editor.getHint (*knob).isNotEmpty())
                return knob;

    return nullptr;
}

void writeEditor (PictureSource&, const juce::File& out)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();

    // The editor reads and writes its settings and presets in the user's
    // folders: here, in a temporary folder with the factory presets.
    ScratchUserFolders folders (juce::File (ZIRNA_PRESETS_SOURCE_DIR));
    if (! folders.isValid())
        fail ("cannot create a temporary folder");

    // On the heap: the processor holds large buffers inline.
    auto owned = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& processor = *owned;
    processor.prepareToPlay (48000.0, 512);

    // Levels as a playing signal leaves them: input about -10 dB, output about -6 dB.
    processor.inputLevel = 0.32f;
    processor.outputLevel = 0.5f;

    {
        std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditorIfNeeded());
        auto* editor = dynamic_cast<VantrelZirnaAudioProcessorEditor*> (created.get());
        if (editor == nullptr)
            fail ("the processor made no product editor");

        editor->setVisible (true);
        runMessageLoopFor (100);   // the clicks the editor posts when it opens

        for (const auto& picture : editorPictures())
        {
            setParameter (processor, paramIds::paramPower, picture.power ? 1.0f : 0.0f);
            for (const auto& [id, value] : picture.values)
                setParameter (processor, id, value);

            editor->selectGuiSize (picture.sizeId);
            editor->setExpanded (picture.expanded);
            editor->selectPage (picture.page);
            (picture.reverbFilter ? editor->reverbFilterButton : editor->delayFilterButton)
                .setToggleState (true, juce::sendNotification);

            runMessageLoopFor (20);

            // Enough ticks for the smoothed meters to settle on the levels.
            for (int tick = 0; tick < 40; ++tick)
                editor->updateEditor();

            waitForButtonsReleased (*editor);

            editor->mouseExit (mouseEventOn (*editor));
            if (auto* knob = hoveredKnob (*editor))
                editor->mouseEnter (mouseEventOn (*knob));

            const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            writePng (snapshot.convertedToFormat (juce::Image::RGB), out.getChildFile (picture.name + ".png"));
        }

        processor.editorBeingDeleted (editor);
    }

    std::cout << "editor set: " << editorPictures().size() << " pictures in "
              << juce::String ((juce::Time::getMillisecondCounterHiRes() - started) / 1000.0, 1) << " s" << std::endl;
}

//==============================================================================
// The editor with its alerts open: the real alerts, reached through the preset
// bar's save menu (answered here) and the manual, shown in their windows inside
// the editor and drawn with it.

/** Answers menus with the queued answers and shows every other request in its window. */
struct ShowAlerts : ZEK::DialogLayer::Responder
{
    ZEK::DialogAnswer respond (const ZEK::DialogRequest&) override
    {
        if (answers.empty())
            return ZEK::DialogAnswer::showWindow();

        auto next = answers.front();
        answers.pop_front();
        return next;
    }

    std::deque<ZEK::DialogAnswer> answers;
};

void writeDialogs (PictureSource&, const juce::File& out)
{
    // An alert window starts as a window of its own; without a window manager
    // (Xvfb) some of its property requests fail, which must not end the program.
    X11ErrorTrap::install();

    ScratchUserFolders folders (juce::File (ZIRNA_PRESETS_SOURCE_DIR));
    if (! folders.isValid())
        fail ("cannot create a temporary folder");

    auto owned = std::make_unique<VantrelZirnaAudioProcessor>();
    auto& processor = *owned;
    processor.prepareToPlay (48000.0, 512);

    // A user preset is the current one, so the save menu offers to overwrite it.
    auto& presets = *processor.presetManager;
    const auto lead = presets.getPresetsFolder().getChildFile ("User").getChildFile ("Mine").getChildFile ("Lead.vantrel");
    lead.getParentDirectory().createDirectory();
    if (! presets.savePresetAs (lead) || ! presets.loadPreset (lead, false))
        fail ("cannot save a user preset");
    const auto aside = lead.getSiblingFile ("Lead moved.vantrel");

    ShowAlerts responder;
    ZEK::DialogLayer::ScopedResponder installed (responder);
    int written = 0;

    {
        std::unique_ptr<juce::AudioProcessorEditor> created (processor.createEditorIfNeeded());
        auto* editor = dynamic_cast<VantrelZirnaAudioProcessorEditor*> (created.get());
        if (editor == nullptr)
            fail ("the processor made no product editor");

        editor->setVisible (true);
        editor->aboutPanel.setManualLocation ("No Such Product", {}, {});
        runMessageLoopFor (100);

        auto& bar = editor->presetBar;
        const auto save = [&bar] { bar.buttonClicked (&bar.getSaveButton()); };

        struct Dialog
        {
            const char* name;
            std::vector<ZEK::DialogAnswer> answers;
            std::function<void()> open;
        };

        const Dialog dialogs[] = {
            { "overwrite_preset", { ZEK::DialogAnswer::menuPath ({ "Overwrite current preset" }) }, save },
            { "new_preset", { ZEK::DialogAnswer::menuPath ({ "Save as new preset..." }) }, save },
            { "name_warning", { ZEK::DialogAnswer::menuPath ({ "Save as new preset..." }),
                                ZEK::DialogAnswer::button (1, { { "preset_name", "a/b" } }) }, save },
            { "warning", {}, [editor] { editor->aboutPanel.openManual(); } },
            // The current preset's file renamed elsewhere: the longest question.
            { "preset_gone", { ZEK::DialogAnswer::menuPath ({ "Overwrite current preset" }) },
              [&] { lead.moveFileTo (aside); save(); } },
        };

        const char* sizeNames[] = { "", "small", "medium", "large" };

        for (int sizeId = 1; sizeId <= 3; ++sizeId)
        {
            editor->selectGuiSize (sizeId);

            for (const auto& dialog : dialogs)
            {
                responder.answers.assign (dialog.answers.begin(), dialog.answers.end());
                dialog.open();
                runMessageLoopFor (60);

                if (ZEK::DialogLayer::getNumOpenDialogs() != 1)
                    fail (juce::String ("the ") + dialog.name + " dialog did not open");

                const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
                writePng (snapshot.convertedToFormat (juce::Image::RGB),
                          out.getChildFile (juce::String ("dialog_") + dialog.name + "_" + sizeNames[sizeId] + ".png"));
                ++written;

                ZEK::DialogLayer::closeDialogsOf (bar);
                ZEK::DialogLayer::closeDialogsOf (editor->aboutPanel);
                runMessageLoopFor (20);

                if (aside.existsAsFile() && ! aside.moveFileTo (lead))
                    fail ("cannot put the user preset back");
            }
        }

        processor.editorBeingDeleted (editor);
    }

    std::cout << "dialogs set: " << written << " pictures" << std::endl;
}

struct PictureSet
{
    const char* name;
    std::function<void (PictureSource&, const juce::File&)> write;
    bool needsDisplay = false;   // opens windows (JUCE measures an alert against the screen)
};

const std::vector<PictureSet>& pictureSets()
{
    static const std::vector<PictureSet> sets {
        { "strips", writeStrips },
        { "buttons", writeButtons },
        { "artwork", writeArtworkLayouts },
        { "editor", writeEditor },
        { "dialogs", writeDialogs, true },
    };
    return sets;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const char* usage = "usage: zirna_pictures <output folder> [--set strips|buttons|artwork|editor|dialogs]... [--source FOLDER]";

    juce::File out, sourceFolder;
    juce::StringArray chosen;
    for (int i = 1; i < argc; ++i)
    {
        const auto arg = juce::String::fromUTF8 (argv[i]);
        if (arg == "--set" || arg == "--source")
        {
            if (i + 1 >= argc)
                fail (arg + " needs a value; " + usage);
            const auto value = juce::String::fromUTF8 (argv[++i]);
            if (arg == "--set")
                chosen.add (value);
            else
                sourceFolder = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        }
        else if (arg.startsWith ("-") || out != juce::File())
        {
            fail ("unexpected argument " + arg + "; " + usage);
        }
        else
        {
            out = juce::File::getCurrentWorkingDirectory().getChildFile (arg);
        }
    }

    if (out == juce::File())
        fail (usage);
    for (const auto& name : chosen)
        if (std::none_of (pictureSets().begin(), pictureSets().end(), [&] (const PictureSet& s) { return name == s.name; }))
            fail ("no picture set named " + name + "; " + usage);
    if (sourceFolder != juce::File() && ! sourceFolder.isDirectory())
        fail ("no folder " + sourceFolder.getFullPathName());
    for (const auto& set : pictureSets())
        if (set.needsDisplay && (chosen.isEmpty() || chosen.contains (set.name)) && ! X11ErrorTrap::isDisplayAvailable())
            fail (juce::String ("the ") + set.name + " set needs an X display (run under xvfb-run -a)");
    if (! out.createDirectory())
        fail ("cannot create " + out.getFullPathName());

    PictureSource source (sourceFolder);
    for (const auto& set : pictureSets())
        if (chosen.isEmpty() || chosen.contains (set.name))
            set.write (source, out);
    return 0;
}
