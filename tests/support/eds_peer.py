#!/usr/bin/python3
"""Another program on the desktop's calendar store, through its own bindings, as the
desktop's calendar application would be: adds calendars and creates, edits and deletes
events. One command a call; what it reads is printed on standard output."""

import sys

import gi

gi.require_version("EDataServer", "1.2")
gi.require_version("ECal", "2.0")
gi.require_version("ICalGLib", "3.0")
from gi.repository import ECal, EDataServer, ICalGLib  # noqa: E402

registry = EDataServer.SourceRegistry.new_sync(None)


def client(uid):
    source = registry.ref_source(uid)
    if source is None:
        sys.exit("no calendar " + uid)
    return ECal.Client.connect_sync(source, ECal.ClientSourceType.EVENTS, 0xFFFFFFFF, None)


def new_source(name, backend, parent):
    source = EDataServer.Source.new(None, None)
    source.set_display_name(name)
    source.set_parent(parent)
    source.get_extension(EDataServer.SOURCE_EXTENSION_CALENDAR).set_backend_name(backend)
    return source


def add_local(name):
    source = new_source(name, "local", "local-stub")
    registry.commit_source_sync(source, None)
    print(source.get_uid())


def add_caldav(name, account, port, path):
    # The account the calendar belongs to, as an online account would be.
    collection = EDataServer.Source.new(None, None)
    collection.set_display_name(account)
    registry.commit_source_sync(collection, None)
    source = new_source(name, "caldav", collection.get_uid())
    auth = source.get_extension(EDataServer.SOURCE_EXTENSION_AUTHENTICATION)
    auth.set_host("127.0.0.1")
    auth.set_port(int(port))
    auth.set_user("lou")
    auth.set_method("none")
    source.get_extension(EDataServer.SOURCE_EXTENSION_SECURITY).set_secure(False)
    source.get_extension(EDataServer.SOURCE_EXTENSION_WEBDAV_BACKEND).set_resource_path(path)
    registry.commit_source_sync(source, None)
    print(source.get_uid())


def marked(c, marker):
    ok, objects = c.get_object_list_sync("#t", None)
    for o in objects:
        if marker in (o.get_description() or ""):
            return o
    sys.exit("no event marked " + marker)


def create(uid, text):
    c = client(uid)
    event = ICalGLib.Component.new_from_string(text)
    if event.isa() == ICalGLib.ComponentKind.VCALENDAR_COMPONENT:
        # A calendar with its own time zones: the zones first, then its one event.
        zone = event.get_first_component(ICalGLib.ComponentKind.VTIMEZONE_COMPONENT)
        while zone is not None:
            tz = ICalGLib.Timezone.new()
            tz.set_component(zone.clone())
            c.add_timezone_sync(tz, None)
            zone = event.get_next_component(ICalGLib.ComponentKind.VTIMEZONE_COMPONENT)
        event = event.get_first_component(ICalGLib.ComponentKind.VEVENT_COMPONENT)
    if "RECURRENCE-ID" in text:
        # One occurrence of a series already there, changed on its own.
        c.modify_object_sync(event, ECal.ObjModType.THIS, ECal.OperationFlags.NONE, None)
    else:
        c.create_object_sync(event, ECal.OperationFlags.NONE, None)


def edit(uid, marker, name, value):
    c = client(uid)
    o = marked(c, marker)
    kind = ICalGLib.Property.kind_from_string(name)
    old = o.get_first_property(kind)
    if old is not None:
        o.remove_property(old)
    o.add_property(ICalGLib.Property.new_from_string(name + ":" + value))
    c.modify_object_sync(o, ECal.ObjModType.ALL, ECal.OperationFlags.NONE, None)


def show(uid, marker):
    print(marked(client(uid), marker).as_ical_string())


def delete(uid, marker):
    c = client(uid)
    o = marked(c, marker)
    c.remove_object_sync(o.get_uid(), None, ECal.ObjModType.ALL, ECal.OperationFlags.NONE, None)


commands = {"add-local": add_local, "add-caldav": add_caldav, "create": create, "edit": edit,
            "show": show, "delete": delete}
commands[sys.argv[1]](*sys.argv[2:])
