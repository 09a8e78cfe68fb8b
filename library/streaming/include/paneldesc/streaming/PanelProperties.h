#pragma once
// The property tables of TPanel and of its sub-objects Margins, Constraints, Font, Padding and Touch.

#include "paneldesc/streaming/PropertyTable.h"

class TComponent;
class TPanel;

const TPropertyTable& PanelProperties();
const TPropertyTable& MarginsProperties();
const TPropertyTable& ConstraintsProperties();
const TPropertyTable& FontProperties();
const TPropertyTable& PaddingProperties();
const TPropertyTable& TouchProperties();

TObjectRef DescribePanel(TPanel& panel);
// The table and object of a component: a panel's own table, else the properties of every component.
TObjectRef DescribedObject(TComponent& component);

// The Boolean type, False and True.
const TPropertyType& BooleanType();
