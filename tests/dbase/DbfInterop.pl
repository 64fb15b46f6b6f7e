#!/usr/bin/perl
# Another dBASE implementation (Perl's XBase module) on the other side of our tables:
#   DbfInterop.pl write DIR       writes DIR/perl.dbf, a dBASE IV table with a memo file
#   DbfInterop.pl read DIR NAME   prints every record of DIR/NAME, one line each:
#                                 fields joined by "|", memos as length:first 20 characters
use strict;
use warnings;
use XBase;

my ($mode, $dir, $name) = @ARGV;
die "usage: $0 write DIR | read DIR NAME\n" unless $mode && $dir;

if ($mode eq 'write') {
    my $table = XBase->create(
        name           => "$dir/perl.dbf",
        version        => 4,
        field_names    => ['NAME', 'QTY', 'WHEN', 'OK', 'NOTES'],
        field_types    => ['C', 'N', 'D', 'L', 'M'],
        field_lengths  => [20, 8, 8, 1, 10],
        field_decimals => [0, 2, 0, 0, 0],
    ) or die XBase->errstr;
    $table->set_record(0, "Caf\xE9", 12.5, '20240131', 'T', ('long memo ' x 100) . 'end')
        or die $table->errstr;
    $table->set_record(1, 'second', -3, '19991231', 'F', "short\r\nmemo") or die $table->errstr;
    $table->set_record(2, 'gone', 1, '20000101', 'T', 'deleted') or die $table->errstr;
    $table->delete_record(2) or die $table->errstr;
    $table->set_record(3, 'empty', undef, undef, undef, undef) or die $table->errstr;
    $table->close;
    exit 0;
}

if ($mode eq 'read') {
    my $table = XBase->new("$dir/$name") or die XBase->errstr;
    for my $i (0 .. $table->last_record) {
        my ($deleted, @values) = $table->get_record($i);
        die $table->errstr unless defined $deleted;
        next if $deleted;
        my @fields = $table->field_names;
        my @out;
        for my $f (0 .. $#fields) {
            my $type = $table->field_type($fields[$f]);
            my $value = defined $values[$f] ? $values[$f] : '';
            if ($type eq 'M' || $type eq 'B') {
                $value = length($value) . ':' . substr($value, 0, 20);
                $value =~ s/[\r\n]/ /g;
            }
            push @out, $value;
        }
        print join('|', @out), "\n";
    }
    exit 0;
}
die "unknown mode $mode\n";
