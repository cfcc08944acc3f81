#pragma once
// Qt Designer's view of the button control: its place in the widget box, its icon, how a new
// instance starts, and the header that generated code includes.

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class uxButtonsPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit uxButtonsPlugin(QObject* parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget* createWidget(QWidget* parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;

private:
    QDesignerFormEditorInterface* core = nullptr;  // Designer's; none when a form loader uses the plugin
    bool initialized = false;
};
