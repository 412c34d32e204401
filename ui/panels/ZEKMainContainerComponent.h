// The editor's main container: a top bar, the view and a bottom bar, stacked.
#pragma once

#include "ui/panels/ZEKBottomBarComponent.h"
#include "ui/widgets/ZEKComponentBase.h"
#include "ui/panels/ZEKViewContainerComponent.h"

/**
    Holds the editor's three areas, laid out in design units from the sizes
    below (all 0 until the product sets them): the top bar (0, 0, width,
    topHeight), the view below it (width x viewHeight) and the bottom bar
    (bottomWidth x bottomHeight, hidden until its owner shows it). Opaque
    black. The editor's overlays (about, calibration, MIDI panels, help
    bubble) are hidden children of it too. Message thread.
*/
class ZEKMainContainerComponent : public juce::ZEKComponentBase
{
public:
    ZEKMainContainerComponent();
    ~ZEKMainContainerComponent() override;

    /** Fills black. */
    void paint (juce::Graphics& g) override;

    /** Places the three areas through the scaled bounds. */
    void resized() override;

    int width = 0;          // design units
    int viewHeight = 0;
    int topHeight = 0;
    int bottomWidth = 0;
    int bottomHeight = 0;

    juce::ZEKComponentBase topBar;   // visible; green debugging background
    ZEKViewContainerComponent view;  // visible, opaque; red debugging background
    ZEKBottomBarComponent bottomBar; // hidden; yellow debugging background

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZEKMainContainerComponent)
};
