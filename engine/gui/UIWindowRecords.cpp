/*
 * Reads the window, dialog-flight and tutorial records of a layout. The window and fly-window
 * readers chain to their bases and set mKind last; the tutorial step reads its "arrow" children
 * into a list rebuilt on every call. The arrow and tutorial-window readers do not run the base
 * reader, so only the attributes they name are taken.
 */
#include "engine/gui/UIWindowRecords.h"

#include "engine/core/XmlReader.h"

void TUIClassicWindow::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mFade = GetBoolAttribute(element, "fade", false);
    mImage = GetStringAttribute(element, "image", "");
    mAlphaTime = GetFloatAttribute(element, "alphatime", 0.0f);
    mKind = UI_WINDOW;
}

void TUIFlyWindow::ReadAttributes(const TiXmlElement* element) {
    TUIClassicWindow::ReadAttributes(element);
    mX1 = GetIntAttribute(element, "x1", 0);
    mY1 = GetIntAttribute(element, "y1", 0);
    mX2 = GetIntAttribute(element, "x2", 0);
    mY2 = GetIntAttribute(element, "y2", 0);
    // The resting point comes from "x" and "y"; -1 stays when an attribute is absent.
    mRestX = GetIntAttribute(element, "x", -1);
    mRestY = GetIntAttribute(element, "y", -1);
    mTime = GetFloatAttribute(element, "time", 0.0f);
    mStay = GetFloatAttribute(element, "stay", 0.0f);
    mFlyInSound = GetStringAttribute(element, "flyinsound", "flywindow");
    mFlyOutSound = GetStringAttribute(element, "flyoutsound", "flywindow");
    mKind = UI_FLY_WINDOW;
}

void TUITutorialArrow::ReadAttributes(const TiXmlElement* element) {
    // Defaults are the arrow's current values, so a fresh arrow from TUITutorial takes the
    // struct's defaults, such as scale 1 and times of 0.2.
    mX = GetIntAttribute(element, "x", mX);
    mY = GetIntAttribute(element, "y", mY);
    mCx = GetIntAttribute(element, "cx", 0);
    mCy = GetIntAttribute(element, "cy", 0);
    mAngle = GetIntAttribute(element, "a", mAngle);
    mScale = GetFloatAttribute(element, "scale", mScale);
    mScaleMin = GetFloatAttribute(element, "scalemin", mScaleMin);
    mScaleMax = GetFloatAttribute(element, "scalemax", mScaleMax);
    mScaleTime = GetFloatAttribute(element, "scaletime", mScaleTime);
    mAlphaMin = GetFloatAttribute(element, "alphamin", mAlphaMin);
    mAlphaMax = GetFloatAttribute(element, "alphamax", mAlphaMax);
    mAlphaTime = GetFloatAttribute(element, "alphatime", mAlphaTime);
    mImage = GetStringAttribute(element, "image", mImage);
}

void TUITutorial::ReadAttributes(const TiXmlElement* element) {
    TUIBaseBox::ReadAttributes(element);
    mStateStr = GetStringAttribute(element, "statestr", "");
    mText1 = GetStringAttribute(element, "text1", "");
    mText2 = GetStringAttribute(element, "text2", "");
    mClickToContinue = GetBoolAttribute(element, "clicktocontinue", true);
    mShowSkipButton = GetBoolAttribute(element, "showskipbtn", true);
    mFinalize = GetBoolAttribute(element, "finalize", false);
    mHideFast = GetBoolAttribute(element, "hide_fast", false);
    mScale = GetBoolAttribute(element, "scale", false);
    // Cleared first so that reading the same record again replaces its arrows instead of adding to
    // them.
    mArrows.clear();
    // Arrows come only from child elements, so a null element leaves the list empty.
    if (element) {
        for (const TiXmlElement* e = element->FirstChildElement("arrow"); e;
             e = e->NextSiblingElement("arrow")) {
            // Each arrow starts from a fresh object, so one arrow's values never carry into the
            // next.
            TUITutorialArrow arrow;
            arrow.ReadAttributes(e);
            mArrows.push_back(arrow);
        }
    }
    mKind = UI_TUTORIAL;
}

void TUITutorialWindow::ReadAttributes(const TiXmlElement* element) {
    mX1 = GetIntAttribute(element, "x1", 0);
    mY1 = GetIntAttribute(element, "y1", 0);
    mW1 = GetIntAttribute(element, "w2", 0);
    mH1 = GetIntAttribute(element, "h2", 0);
    mX2 = GetIntAttribute(element, "x2", 0);
    mY2 = GetIntAttribute(element, "y2", 0);
    mW2 = GetIntAttribute(element, "w2", 0);
    mH2 = GetIntAttribute(element, "h2", 0);
    mFont = GetStringAttribute(element, "font", "");
    mFs1 = GetIntAttribute(element, "fs1", 0);
    mFs2 = GetIntAttribute(element, "fs2", 0);
    mKind = UI_TUTORIAL_WINDOW;
}
