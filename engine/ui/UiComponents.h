// Registers the interface component types for template files. Properties (all optional):
//   "RectTransform": anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta ([x, y]), rotation (degrees)
//   "Canvas": renderMode ("ScreenSpace" | "WorldSpace"), referenceResolution ([w, h]),
//             matchWidthOrHeight, constantPixelSize (bool), scaleFactor, sortingOrder, overrideSorting
//   "CanvasGroup": alpha, interactable, blocksRaycasts, ignoreParentGroups
//   "Image": colour ([r, g, b, a]), raycastTarget, sprite (texture path under assets/, without ".png")
//   "Text": text, fontSize, alignment ("UpperLeft" ... "LowerRight"), wrap, lineSpacing, colour, raycastTarget
//   "Button": interactable, target (path), normal, highlighted, pressed, selected, disabled (colours),
//             multiplier, fadeDuration
//   "Slider": as Button, plus min, max, wholeNumbers, value, direction ("LeftToRight" ...), fill, handle (paths)
//   "InputField": as Button, plus characterLimit, text, textObject, placeholder (paths)
//   "ScrollView": content, viewport (paths), horizontal, vertical, movementType ("Unrestricted" |
//                 "Elastic" | "Clamped"), elasticity, inertia, decelerationRate
//   "Mask": showMaskGraphic; "RectMask"
//   "VerticalLayoutGroup", "HorizontalLayoutGroup": padding ([left, right, top, bottom]), spacing,
//                 childAlignment, controlChildCrossSize, fitContent
//   "SnapScrollList": entryCount, stopSpeed, restSpeed, snapRate
// Paths are relative to the component's object ("Viewport/Content"). Safe to call twice.
#pragma once

namespace engine {

void registerUiComponents();

}  // namespace engine
