// The about panel: product, developer, version and format over the editor, and
// where the user manual is installed.
#pragma once

#include "ui/widgets/ZEKTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace juce
{
/**
    A darkened panel over the editor with four centred rows (product name,
    developer, version with build stamp, plug-in format) and an "Open Manual"
    button, shown while the manual is installed. A click on the panel hides it.
    It also knows where the manual is and opens it, which the editor uses
    without ever showing the panel. Message thread.

        aboutPanel.setManualLocation ("Vantrel Zirna", {}, {});
        aboutPanel.openManual();   // the manual, or a warning that it is missing or cannot be opened
*/
class AboutComponent : public Component,
                       public Button::Listener
{
public:
    /** A hidden panel with the given texts; the manual is unknown until
        setManualLocation. */
    AboutComponent (const String& maker, const String& productName, const String& version, const String& buildStamp);
    ~AboutComponent() override;

    /** The manual is productName + " Manual.pdf" in Program Files / maker /
        folderA / folderB when both folders are given, else in Program Files /
        maker / productName. Shows "Open Manual" while that file exists. Without
        a Program Files folder there is no manual. */
    void setManualLocation (const String& productName, const String& folderA, const String& folderB);

    /** Opens the manual with the desktop's default application when it is a
        regular, non-executable file; otherwise shows the "Warning" message box
        "Help file does not exist!" without waiting for it. When no program can
        be started to open it, the "Warning" box says manualNotOpenedMessage. */
    void openManual();

    /** What the warning says when the manual is there but cannot be opened. */
    static constexpr const char* manualNotOpenedMessage = "The manual could not be opened.";

    /** The text of row 1..4 as painted; empty for any other row. */
    String getRowText (int row) const;

    /** "Open Manual" opens the manual. */
    void buttonClicked (Button* button) override;
    void buttonStateChanged (Button*) override {}

    /** A click on the panel hides it. */
    void mouseDown (const MouseEvent& e) override;

    /** Black at 0.8 opacity, the four rows in white. */
    void paint (Graphics& g) override;

    /** Centres "Open Manual" (a tenth of the width, 7 % of the height) at 72.8 %
        of the height. */
    void resized() override;

    String maker;
    String productName;
    String version;
    String buildStamp;
    String wrapperType;              // plug-in format name, set by the editor
    File manualFile;                 // empty until setManualLocation
    ZEKTextButton openManualButton { "Open Manual" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutComponent)
};
} // namespace juce
